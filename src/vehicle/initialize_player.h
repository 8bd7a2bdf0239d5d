#pragma once
// Base of every component that is bound to one vehicle: the drivers, the camera rig, the
// dashboard and the player controller that binds a group of them at once. The level creation
// calls Setup() on the car's own binding; the vehicle registry calls Initialize() directly.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class VehicleController;
class CarController;

class InitializePlayer : public plat::Component {
  PLAT_COMPONENT(InitializePlayer)
 public:
  // Template data, optional: the vehicle Setup() binds to.
  plat::Ref<VehicleController> TargetVehicle;
  // The bound vehicle, and the same vehicle when it is a car (else null).
  plat::Ref<VehicleController> Vehicle;
  plat::Ref<CarController> Car;
  bool IsInitialized = false;

  // Binds to TargetVehicle when it is set.
  void Setup();
  // Binds to the vehicle (null unbinds) and reports whether a vehicle is bound. Derived
  // components call this first and add their own binding.
  virtual bool Initialize(VehicleController* vehicle);

  void Fields(plat::FieldVisitor& f) override;
};
