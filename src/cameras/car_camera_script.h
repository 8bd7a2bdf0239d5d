#pragma once
// The chase camera: hangs `distance` behind (along its own heading) and `height` above the
// followed node, with a damped height and a smooth-damped position and rotation; widens the
// field of view with speed. Which distance and height apply is chosen each frame from the
// level's current car (trucks and trucks with trailers hang further back) or, after a velocity
// camera target, from the values that target tweens in.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

namespace plat {
class Camera;
}

class CarCameraScript : public plat::Component {
  PLAT_COMPONENT(CarCameraScript)
 public:
  plat::Ref<plat::Camera> Camera;
  plat::Ref<plat::GameObject> car;
  float distance = 8;
  float height = 2.5f;
  float rotationDampening = 3;  // kept for the level's settings; the motion does not use it
  float heightDampening = 2;
  float zoomRatio = 20;
  float defaultFOV = 60;
  plat::Vec3 pos{0};
  plat::Vec3 relativePos{0};
  plat::Quat rotation{1, 0, 0, 0};
  plat::Vec3 velA{0};
  plat::Vec4 velB{0};
  float smoothDampTime = 0;
  bool IsTargetHit = false;
  float TargetDistance = 0;
  float TargetHeight = 0;

  // Height below which the camera holds still rather than dip under the road.
  static constexpr float kMinHeight = 0.5f;

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

  // The follow step with an explicit frame time (Update passes the real one).
  void Follow(float dt);
  // Picks distance and height for the level's current car.
  void ChooseDistanceAndHeight();
  // A velocity camera target takes over distance and height: they are eased from where the
  // camera hangs now, not from the last target's values (at first none: the camera would drop
  // into the car and climb back out).
  void TakeOverFromCurrentFraming();
};
