/*
 * Places a view's camera by blending two local poses according to the vehicle's size. Init has to
 * run before the pose getters are of use: it copies the poses out of the marker objects, and the
 * getters work from those copies and the size limits.
 */
#include "cameras/camera_preset.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

void CameraPreset::SetMarkers(plat::GameObject* minMarker, plat::GameObject* maxMarker) {
  MinCameraLocalPosition = minMarker;
  MaxCameraLocalPosition = maxMarker;
}

void CameraPreset::Init() {
  // The pose is copied before the marker goes. Without a small marker the small pose keeps its
  // earlier value, at first zero and unrotated.
  if (plat::GameObject* marker = MinCameraLocalPosition.get()) {
    minPosition_ = marker->transform().localPosition();
    minRotation_ = marker->transform().localRotation();
    marker->scene()->Destroy(marker);
  }
  if (plat::GameObject* marker = MaxCameraLocalPosition.get()) {
    maxPosition_ = marker->transform().localPosition();
    maxRotation_ = marker->transform().localRotation();
    marker->scene()->Destroy(marker);
  } else {
    // Running Init again once the markers are gone would land here and replace the large pose with
    // the small one.
    maxPosition_ = minPosition_;
    maxRotation_ = minRotation_;
  }
}

float CameraPreset::SizeFactor(float targetSize) const {
  const float span = MaxTargetVehicleSize - MinTargetVehicleSize;
  if (span <= 0) return 0;  // one size for all: the small placement
  // Sizes outside the limits hold the nearest placement. With limits 5 and 40, a size of 12 gives
  // 7 / 35 = 0.2, and 60 gives 1.
  const float size = plat::math::Clamp(targetSize, MinTargetVehicleSize, MaxTargetVehicleSize);
  return plat::math::Clamp01((size - MinTargetVehicleSize) / span);
}

plat::Vec3 CameraPreset::GetLocalPosition(float targetSize) const {
  const float t = SizeFactor(targetSize);
  return minPosition_ + (maxPosition_ - minPosition_) * t;
}

plat::Quat CameraPreset::GetLocalRotation(float targetSize) const {
  return plat::math::Lerp(minRotation_, maxRotation_, SizeFactor(targetSize));
}

void CameraPreset::Fields(plat::FieldVisitor& f) {
  f("MinCameraLocalPosition", MinCameraLocalPosition);
  f("MaxCameraLocalPosition", MaxCameraLocalPosition);
  f("MinTargetVehicleSize", MinTargetVehicleSize);
  f("MaxTargetVehicleSize", MaxTargetVehicleSize);
  f("SetPositionSpeed", SetPositionSpeed);
  f("RotatedManuallySetPositionSpeed", RotatedManuallySetPositionSpeed);
  f("VelocityMultiplier", VelocityMultiplier);
  f("EnableRotation", EnableRotation);
  f("MinVerticalAngle", MinVerticalAngle);
  f("MaxVerticalAngle", MaxVerticalAngle);
  f("MinDistanceForRotation", MinDistanceForRotation);
  f("SetRotationSpeed", SetRotationSpeed);
  f("AdditionalRotationMultiplier", AdditionalRotationMultiplier);
}
