#pragma once
// The best-barrier sign on the end road: after every frame's updates its first child turns to
// face the scene camera, so the sign reads from wherever the camera is.
#include "platform/core/component.h"

class BarrierBest : public plat::Component {
  PLAT_COMPONENT(BarrierBest)
 public:
  void LateUpdate() override;
};
