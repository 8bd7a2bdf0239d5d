#pragma once
// Markers without behaviour. WayPoint marks a point of the road's waypoint circuit (the circuit
// takes them in hierarchy order); FollowCloseGO marks objects the follow code looks for.
#include "platform/core/component.h"

class WayPoint : public plat::Component {
  PLAT_COMPONENT(WayPoint)
};

class FollowCloseGO : public plat::Component {
  PLAT_COMPONENT(FollowCloseGO)
};
