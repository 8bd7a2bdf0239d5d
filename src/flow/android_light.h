#pragma once
// On devices with little memory, switches the scene's light off and lights everything with
// plain white ambient light instead.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class AndroidLight : public plat::Component {
  PLAT_COMPONENT(AndroidLight)
 public:
  plat::Ref<plat::GameObject> Light;
  void Awake() override;
  void Fields(plat::FieldVisitor& f) override { f("Light", Light); }
};
