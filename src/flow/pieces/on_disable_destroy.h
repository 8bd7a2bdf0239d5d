#pragma once
// Removes its object as soon as the object is switched off.
#include "platform/core/component.h"

class OnDisableDestroy : public plat::Component {
  PLAT_COMPONENT(OnDisableDestroy)
 public:
  void OnDisable() override;
};
