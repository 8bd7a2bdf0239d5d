#pragma once
// The party at the finish: when a car's check volume enters the finish box, every particle
// effect under the box bursts (the confetti cannons on the gate) and the main camera shakes.
// Once per level: the box is rebuilt with the next level.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class FinishCelebration : public plat::Component {
  PLAT_COMPONENT(FinishCelebration)
 public:
  int ConfettiPerCannon = 90;
  float ShakeDuration = 0.45f;
  float ShakeStrength = 0.25f;  // world units

  void OnTriggerEnter(plat::Collider& other) override;
  void Fields(plat::FieldVisitor& f) override;

  bool celebrated() const { return celebrated_; }

 private:
  bool celebrated_ = false;
};
