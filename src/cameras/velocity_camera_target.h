#pragma once
// A marker (tag "VelocityCameraTarget") that retunes the chase camera's distance and height
// when the car reaches it; it acts once (the director deactivates it).
#include "platform/core/component.h"
#include "platform/core/fields.h"

class VelocityCameraTarget : public plat::Component {
  PLAT_COMPONENT(VelocityCameraTarget)
 public:
  static constexpr const char* kTag = "VelocityCameraTarget";

  float TargetDistance = 5;
  float TargetHeight = 5;
  float AniTime = 0.25f;

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;
};
