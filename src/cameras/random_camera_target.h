#pragma once
// Turns the camera target on the same marker into one of two circling views, picked with equal
// chance on the first frame. The yaw it picks is relative to the road piece, like any target's.
#include "platform/core/component.h"

class RandomCameraTarget : public plat::Component {
  PLAT_COMPONENT(RandomCameraTarget)
 public:
  static constexpr float kYaw = 90;
  static constexpr float kYawAnimationSpeed = 30;
  static constexpr float kPitch = 140;

  void Start() override;
  // The choice for a draw in [0, 1): below one half circles one way, else the other.
  void Choose(float draw);
};
