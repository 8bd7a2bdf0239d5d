/*
 * Keeps the vehicle binding that derived components build on.
 */
#include "vehicle/initialize_player.h"

#include "vehicle/car_controller.h"
#include "vehicle/vehicle_controller.h"

PLAT_REGISTER_COMPONENT(InitializePlayer);

void InitializePlayer::Setup() {
  if (VehicleController* target = TargetVehicle.get()) Initialize(target);
}

bool InitializePlayer::Initialize(VehicleController* vehicle) {
  Vehicle = vehicle;
  // The cast gives null for a null vehicle too, so unbinding clears Car along with Vehicle.
  Car = dynamic_cast<CarController*>(vehicle);
  IsInitialized = vehicle != nullptr;
  return IsInitialized;
}

void InitializePlayer::Fields(plat::FieldVisitor& f) { f("TargetVehicle", TargetVehicle); }
