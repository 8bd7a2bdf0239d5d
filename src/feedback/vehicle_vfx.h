#pragma once
// A vehicle's wheel effects while it is in view: dark skid marks laid on the ground under every
// wheel that slides, and the ground's own slip and rolling puffs where its record gives them.
// The marks are one mesh in world space owned by this component (a fixed ring of segments, so
// the oldest fade away first and nothing is allocated while driving). CarVFX adds the exhaust.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/render/mesh.h"

class VehicleController;

class VehicleVFX : public plat::Component {
  PLAT_COMPONENT(VehicleVFX)
 public:
  // Wheel slip from which a wheel leaves a mark.
  float SkidSlip = 0.5f;
  float SkidMarkWidth = 0.22f;
  // Longest gap between two points of one mark; a longer jump starts a new mark.
  float MaxSkidStep = 1.5f;
  int MaxSkidSegments = 512;
  plat::Color SkidColor{0.08f, 0.08f, 0.09f, 0.75f};

  plat::Ref<VehicleController> Vehicle;

  // Segments laid since the car was made (the mesh keeps the last MaxSkidSegments).
  int skidSegmentsLaid() const { return segmentsLaid_; }
  plat::GameObject* skidMarksObject() const { return skidObject_.get(); }

  // Set-up at creation and the per-frame update; CarVFX calls these first.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void MakeSkidMesh();
  void AddSkidSegment(const plat::Vec3& from, const plat::Vec3& to, const plat::Vec3& normal);
  void UpdateWheel(size_t index);

  struct Trail {
    bool active = false;
    plat::Vec3 last{0};
  };
  std::vector<Trail> trails_;
  plat::MeshPtr skidMesh_;
  plat::Ref<plat::GameObject> skidObject_;
  int nextSegment_ = 0;
  int segmentsLaid_ = 0;
};
