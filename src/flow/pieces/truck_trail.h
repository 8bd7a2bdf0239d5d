#pragma once
// On a truck's trailer, which the car template carries as a child so that it is placed with the
// truck. On its first frame the trailer leaves the truck for the level (unless the level's last
// car is this truck: a trailer kept from before stays where it is), registers itself as the
// truck's trail (destroyed with the truck) and couples its Trailer to the truck.
#include "platform/core/component.h"

class TruckTrail : public plat::Component {
  PLAT_COMPONENT(TruckTrail)
 public:
  void Start() override;
};
