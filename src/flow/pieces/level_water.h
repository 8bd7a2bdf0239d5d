#pragma once
// Water under the road: registers itself so that a car that falls in ends with a splash.
#include "platform/core/component.h"

class LevelWater : public plat::Component {
  PLAT_COMPONENT(LevelWater)
 public:
  void Awake() override;
  void OnDestroy() override;
};
