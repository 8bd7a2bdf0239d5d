#pragma once
// One view of the vehicle camera rig: where the camera sits below the pitch node (between a
// placement for small vehicles and one for large ones, by the vehicle's size), how fast it
// follows and turns, and whether it turns with the vehicle at all. The placements come from
// two marker objects in the rig's template, captured and removed when the rig is created.
#include "platform/core/fields.h"
#include "platform/math/types.h"

class CameraPreset {
 public:
  float MinTargetVehicleSize = 5;
  float MaxTargetVehicleSize = 40;
  float SetPositionSpeed = 10;
  float RotatedManuallySetPositionSpeed = 50;
  float VelocityMultiplier = 0;
  bool EnableRotation = false;
  float MinVerticalAngle = -15;
  float MaxVerticalAngle = 40;
  float MinDistanceForRotation = 0.1f;
  float SetRotationSpeed = 5;
  float AdditionalRotationMultiplier = 0.5f;

  // Captures the markers' local placements and destroys the markers; without a large marker
  // the large placement is the small one.
  void Init();
  plat::Vec3 GetLocalPosition(float targetSize) const;
  plat::Quat GetLocalRotation(float targetSize) const;
  // Where between the small (0) and large (1) placement a vehicle of this size sits.
  float SizeFactor(float targetSize) const;

  // Template data: the marker objects.
  void SetMarkers(plat::GameObject* minMarker, plat::GameObject* maxMarker);
  void Fields(plat::FieldVisitor& f);

  plat::Vec3 GetMinLocalPosition() const { return minPosition_; }
  plat::Quat GetMinLocalRotation() const { return minRotation_; }
  plat::Vec3 GetMaxLocalPosition() const { return maxPosition_; }
  plat::Quat GetMaxLocalRotation() const { return maxRotation_; }

 private:
  plat::Ref<plat::GameObject> MinCameraLocalPosition;
  plat::Ref<plat::GameObject> MaxCameraLocalPosition;
  plat::Vec3 minPosition_{0};
  plat::Quat minRotation_{1, 0, 0, 0};
  plat::Vec3 maxPosition_{0};
  plat::Quat maxRotation_{1, 0, 0, 0};
};

// Presets are nested objects in the rig's template.
template <>
struct plat::FieldCodec<CameraPreset> : plat::RecordFields<CameraPreset> {};
