#pragma once
// A trigger volume on the end road that switches the nitro on when the car in play rolls in.
#include "platform/core/component.h"

class NitroOnBox : public plat::Component {
  PLAT_COMPONENT(NitroOnBox)
 public:
  void OnTriggerEnter(plat::Collider& other) override;
};
