#pragma once
// Sets the playback speed of every animator among its descendants when enabled (a road piece
// whose traps run faster or slower than their clips).
#include "platform/core/component.h"

class AnimationSpeedChange : public plat::Component {
  PLAT_COMPONENT(AnimationSpeedChange)
 public:
  float Speed = 1;

  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;
};
