#pragma once
// A control that wipes the player's record and starts over from the boot scene.
#include "platform/core/component.h"

class ResetButton : public plat::Component {
  PLAT_COMPONENT(ResetButton)
 public:
  static void ResetScene();
};
