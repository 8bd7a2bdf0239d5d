#pragma once
// Shakes of the camera on top of wherever the framing or chase camera put it this frame. Both
// move the camera node absolutely every frame, so a shake cannot live in the node's own pose:
// it is an offset (local position and Euler angles) laid over the placed pose after the
// cameras have moved. The component is added to the camera's node on first use, which also
// makes its after-update run after the director's.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/tween/tween.h"

class CameraShake : public plat::Component {
  PLAT_COMPONENT(CameraShake)
 public:
  plat::Vec3 positionOffset{0};
  plat::Vec3 eulerOffset{0};

  // The shake of this camera node, created when it has none yet.
  static CameraShake& Of(plat::GameObject& cameraNode);

  plat::Tween ShakePosition(float duration, const plat::Vec3& strength, int vibrato, float randomness,
                            bool fadeOut = true);
  plat::Tween ShakeRotation(float duration, const plat::Vec3& strength, int vibrato, float randomness,
                            bool fadeOut = true);
  // Eases the position offset back to nothing; the rotation offset goes at once.
  plat::Tween Settle(float duration);

  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;
};
