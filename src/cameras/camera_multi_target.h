#pragma once
// Frames a set of objects: for a viewing direction (pitch, yaw, roll) and extra room on each
// side of the view (paddings, world units), finds where the camera must stand so that every
// target lies inside the view. The targets are projected along the view onto a plane a little
// beyond the furthest of them; the view's edges through each target bound the region to show,
// and the camera backs away from that plane until the region fits both the horizontal and the
// vertical field of view.
#include <optional>
#include <vector>

#include "cameras/position_and_rotation.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

namespace plat {
class Camera;
}

class CameraMultiTarget : public plat::Component {
  PLAT_COMPONENT(CameraMultiTarget)
 public:
  float Pitch = 0;
  float Yaw = 0;
  float Roll = 0;
  float PaddingLeft = 0;
  float PaddingRight = 0;
  float PaddingUp = 0;
  float PaddingDown = 0;
  float MoveSmoothTime = 0.19f;
  plat::Ref<plat::Camera> _camera;
  // The objects to keep in view; other subsystems write it directly.
  std::vector<plat::Ref<plat::GameObject>> _targets;
  // Move this component's own node toward the framing every frame.
  bool IsLateUpdateFollow = false;
  std::optional<PositionAndRotation> LateUpdateTargetPositionAndRotation;
  plat::Vec3 velocity{0};

  // The framing of _targets; the last framing when _targets is empty or its first object is
  // gone (nothing before the first framing: callers must not place the camera then).
  std::optional<PositionAndRotation> TargetPositionAndRotation();
  // The framing of the given objects (the emptiness test still looks at _targets).
  std::optional<PositionAndRotation> TargetPositionAndRotation(const std::vector<plat::Ref<plat::GameObject>>& targets);

  void SetTargets(const std::vector<plat::GameObject*>& targets);
  void SetTargets(const std::vector<plat::Ref<plat::GameObject>>& targets);

  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

  // Working values of the last framing, kept for inspection.
  float halfVerticalFovRad = 0;
  float halfHorizontalFovRad = 0;
  plat::Quat rotation{1, 0, 0, 0};
  plat::Quat inverseRotation{1, 0, 0, 0};
  std::vector<plat::Vec3> targetsRotatedToCameraIdentity;
  float furthestPointDistanceFromCamera = 0;
  float projectionPlaneZ = 0;
  // (min, max) of the view edges' hits on the projection plane, paddings included.
  plat::Vec2 viewProjectionLeftAndRightEdgeHits{0};
  plat::Vec2 viewProjectionTopAndBottomEdgeHits{0};
  float requiredCameraPerpedicularDistanceFromProjectionPlane = 0;
  plat::Vec3 cameraPositionIdentity{0};

 private:
  // Field of view (vertical, degrees) and aspect of the framed camera; 60 and the screen's
  // aspect without one.
  float FieldOfView() const;
  float Aspect() const;
  std::optional<PositionAndRotation> _lastPositionAndRotation;
};
