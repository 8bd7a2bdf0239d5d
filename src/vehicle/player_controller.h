#pragma once
// Binds a group of vehicle-bound components (camera rig, dashboard, drivers) to one vehicle in
// one call. The vehicle registry makes one from the balance settings' template for the car the
// player drives, and makes a new one whenever that car changes.
#include <vector>

#include "vehicle/initialize_player.h"

class PlayerController : public InitializePlayer {
  PLAT_COMPONENT(PlayerController)
 public:
  // Template data: the components bound together, in this order.
  std::vector<plat::Ref<InitializePlayer>> InitializeObjects;

  // Without a vehicle the controller removes its whole object and returns false (nothing is
  // logged). Otherwise binds every listed component, ignoring their results.
  bool Initialize(VehicleController* vehicle) override;

  void Fields(plat::FieldVisitor& f) override;
};
