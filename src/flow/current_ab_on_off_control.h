#pragma once
// Hides its object whenever it is enabled while the player's variant is SelectedAB (a control
// that makes no sense for the variant already in force).
#include "flow/ab.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

class CurrentABOnOffControl : public plat::Component {
  PLAT_COMPONENT(CurrentABOnOffControl)
 public:
  AB SelectedAB = AB::Control;
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override { f("SelectedAB", SelectedAB); }
};
