/*
 * Turns a list of objects and a viewing direction into a camera pose, and can ease the component's
 * own node toward it. The per-frame step asks for the framing of the stored list. The calculation
 * first undoes the view rotation, so that depth is simply z and the two view axes can be solved
 * apart. Each finished result is kept and handed back when a later call has nothing to frame.
 */
#include "cameras/camera_multi_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/smooth_damp.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

PLAT_REGISTER_COMPONENT(CameraMultiTarget);

namespace {
// How far beyond the furthest target the projection plane lies.
constexpr float kProjectionPlaneMargin = 3.0f;
}  // namespace

float CameraMultiTarget::FieldOfView() const {
  const plat::Camera* camera = _camera.get();
  return camera ? camera->fieldOfView : 60.0f;
}

float CameraMultiTarget::Aspect() const {
  const plat::Camera* camera = _camera.get();
  return camera ? camera->aspect() : plat::Screen::aspect();
}

std::optional<PositionAndRotation> CameraMultiTarget::TargetPositionAndRotation() {
  return TargetPositionAndRotation(_targets);
}

std::optional<PositionAndRotation> CameraMultiTarget::TargetPositionAndRotation(
    const std::vector<plat::Ref<plat::GameObject>>& targets) {
  if (_targets.empty() || !_targets.front()) return _lastPositionAndRotation;

  halfVerticalFovRad = FieldOfView() * plat::math::kDeg2Rad / 2.0f;
  // The aspect ratio scales the tangent, not the angle: 60 degrees vertical at 16:9 gives tan 30 x
  // 1.78 = 1.03, so about 45.7 degrees for the horizontal half.
  halfHorizontalFovRad = std::atan(std::tan(halfVerticalFovRad) * Aspect());
  const float tanH = std::tan(halfHorizontalFovRad);
  const float tanV = std::tan(halfVerticalFovRad);

  rotation = plat::math::FromEuler(Pitch, Yaw, Roll);
  inverseRotation = glm::inverse(rotation);

  targetsRotatedToCameraIdentity.clear();
  for (const auto& target : targets) {
    if (const plat::GameObject* object = target.get()) {
      targetsRotatedToCameraIdentity.push_back(inverseRotation * object->transform().position());
    }
  }
  // The list passed in may differ from the stored one, so it can hold no living object even after
  // the check above; without this the infinities below would reach the pose.
  if (targetsRotatedToCameraIdentity.empty()) return _lastPositionAndRotation;

  furthestPointDistanceFromCamera = -std::numeric_limits<float>::infinity();
  for (const plat::Vec3& p : targetsRotatedToCameraIdentity) {
    furthestPointDistanceFromCamera = std::max(furthestPointDistanceFromCamera, p.z);
  }
  projectionPlaneZ = furthestPointDistanceFromCamera + kProjectionPlaneMargin;

  float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
  float minY = minX, maxY = -minX;
  for (const plat::Vec3& p : targetsRotatedToCameraIdentity) {
    const float toPlane = projectionPlaneZ - p.z;
    minX = std::min(minX, p.x - toPlane * tanH);
    maxX = std::max(maxX, p.x + toPlane * tanH);
    minY = std::min(minY, p.y - toPlane * tanV);
    maxY = std::max(maxY, p.y + toPlane * tanV);
  }
  // Unequal paddings also shift the centre: 4 on the right alone moves the camera 2 to the right.
  maxX += PaddingRight;
  minX -= PaddingLeft;
  maxY += PaddingUp;
  minY -= PaddingDown;
  viewProjectionLeftAndRightEdgeHits = {minX, maxX};
  viewProjectionTopAndBottomEdgeHits = {minY, maxY};

  // The axis that needs more distance wins and the other gets spare room. One target at depth 0,
  // both tangents 1 and paddings of 5 left and right: the plane is at 3, the region 16 wide and 6
  // high, the distances 8 and 3, so the camera stands at depth -5.
  requiredCameraPerpedicularDistanceFromProjectionPlane =
      std::max((maxX - minX) / 2.0f / tanH, (maxY - minY) / 2.0f / tanV);
  cameraPositionIdentity = {(maxX + minX) / 2.0f, (maxY + minY) / 2.0f,
                            projectionPlaneZ - requiredCameraPerpedicularDistanceFromProjectionPlane};

  _lastPositionAndRotation.emplace(rotation * cameraPositionIdentity, rotation);
  return _lastPositionAndRotation;
}

void CameraMultiTarget::SetTargets(const std::vector<plat::GameObject*>& targets) {
  _targets.clear();
  for (plat::GameObject* t : targets) _targets.emplace_back(t);
}

void CameraMultiTarget::SetTargets(const std::vector<plat::Ref<plat::GameObject>>& targets) { _targets = targets; }

void CameraMultiTarget::LateUpdate() {
  if (!IsLateUpdateFollow || _targets.empty()) return;
  LateUpdateTargetPositionAndRotation = TargetPositionAndRotation();
  if (!LateUpdateTargetPositionAndRotation) return;
  plat::Transform& t = transform();
  // The velocity member carries the easing's speed from one frame to the next.
  const plat::Vec3 next =
      plat::math::SmoothDamp(t.position(), LateUpdateTargetPositionAndRotation->Position(), velocity, MoveSmoothTime,
                             plat::math::kNoSpeedLimit, plat::Time::deltaTime());
  // Only the position is eased; a changed direction shows in full at once.
  t.SetPositionAndRotation(next, LateUpdateTargetPositionAndRotation->Rotation());
}

void CameraMultiTarget::Fields(plat::FieldVisitor& f) {
  f("Pitch", Pitch);
  f("Yaw", Yaw);
  f("Roll", Roll);
  f("PaddingLeft", PaddingLeft);
  f("PaddingRight", PaddingRight);
  f("PaddingUp", PaddingUp);
  f("PaddingDown", PaddingDown);
  f("MoveSmoothTime", MoveSmoothTime);
  f("_camera", _camera);
  f("_targets", _targets);
  f("IsLateUpdateFollow", IsLateUpdateFollow);
}
