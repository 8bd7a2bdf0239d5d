#pragma once
// The pointing hand of the "hold to drive" hint taps the screen in a loop: it dips and squeezes
// as a finger pressing down, then lifts again. Runs on unscaled time, so a paused game still
// shows the hint moving. It is not drawn while the wheel of fortune is open over the level.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

class HintHandMotion : public plat::Component {
  PLAT_COMPONENT(HintHandMotion)
 public:
  float period = 1.1f;  // seconds per tap
  float dip = 36.0f;    // interface units the hand moves down on the press
  float squeeze = 0.88f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

  // The dip (0 up .. 1 fully pressed) at a share of the loop (0 .. 1).
  static float PressAt(float phase);

 private:
  plat::Vec2 rest_{0};
  bool hasRest_ = false;
};
