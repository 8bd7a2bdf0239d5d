#pragma once
// A soft dark patch on the ground under a car, so the car sits on the road even where the sun's
// shadow is faint or falls away from the camera. One quad per car: each frame a ray straight
// down from the car finds the ground, the quad lies on it turned with the car, and it fades as
// the car rises (a jump, a tumble) and vanishes past FadeHeight or over nothing.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/render/material.h"

class ContactShadow : public plat::Component {
  PLAT_COMPONENT(ContactShadow)
 public:
  plat::Vec2 Size{2.2f, 4.6f};  // across and along the car, metres
  float Strength = 0.7f;        // opacity at the middle while the car stands on the ground
  float FadeHeight = 2.5f;      // metres above the ground at which it is gone
  float Lift = 0.03f;           // above the ground, clear of the road's painted layers
  float RayHeight = 1.0f;       // the ray starts this far above the car's origin (its floor)
  int GroundMask = 0;           // 0: the layers the car drives on

  // Where the patch lies for a car at `origin` heading `forward` whose ground ray hit `ground`
  // (with the surface normal) `height` below the origin.
  struct Pose {
    bool shown = false;
    plat::Vec3 position{0};
    plat::Quat rotation{1, 0, 0, 0};
    float alpha = 0;
  };
  static Pose Place(const plat::Vec3& ground, const plat::Vec3& normal, float height, const plat::Vec3& forward,
                    float strength, float fadeHeight, float lift);

  plat::GameObject* shadowObject() const { return object_.get(); }
  const Pose& pose() const { return pose_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Ref<plat::GameObject> object_;
  plat::MaterialPtr material_;
  Pose pose_;
};
