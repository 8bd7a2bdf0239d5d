#pragma once
// Moves its object, on its first frame, to a random whole-number position in [-10, 9] per axis.
#include "platform/core/component.h"

class DravoRoad : public plat::Component {
  PLAT_COMPONENT(DravoRoad)
 public:
  void Start() override;
};
