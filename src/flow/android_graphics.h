#pragma once
// Sets the quality level and the resolution by the device's memory at creation.
#include "platform/core/component.h"

class AndroidGraphics : public plat::Component {
  PLAT_COMPONENT(AndroidGraphics)
 public:
  void Awake() override;
};
