/*
 * Adds exhaust puffs to the base vehicle effects, using the CarController that Awake finds behind
 * the base's Vehicle and keeps for Update.
 */
#include "feedback/car_vfx.h"

#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(CarVFX);

void CarVFX::Awake() {
  VehicleVFX::Awake();
  CarController* car = dynamic_cast<CarController*>(Vehicle.get());
  if (!car) {
    plat::Log::Error(gameObject()->name(), "VehicleVFX without VehicleController in parent");
    SetEnabled(false);
    return;
  }
  Car = car;
}

void CarVFX::Update() {
  VehicleVFX::Update();
  CarController* car = Car.get();
  // A load of exactly kPuffLoad already puffs. Each exhaust then gives one particle per frame, and
  // null entries in the list are skipped.
  if (!car || ExhaustParticles.empty() || car->EngineLoad < kPuffLoad) return;
  for (const plat::Ref<plat::ParticleSystem>& exhaust : ExhaustParticles) {
    if (plat::ParticleSystem* p = exhaust.get()) p->Emit(1);
  }
}

void CarVFX::Fields(plat::FieldVisitor& f) {
  VehicleVFX::Fields(f);
  f("ExhaustParticles", ExhaustParticles);
}
