#pragma once
// Shows its first child late: when enabled, the child is hidden, and after Delay seconds it
// reappears and grows from nothing to full size in half a second.
#include "platform/core/component.h"

class OpeningDelayCont : public plat::Component {
  PLAT_COMPONENT(OpeningDelayCont)
 public:
  float Delay = 0;

  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine OpenIE();
};
