/*
 * Hands a trailer over to the truck it was created under. Start finds the car through the parents,
 * moves the trailer out under the current level where that applies, then fills the car's trailer
 * fields and asks it to couple.
 */
#include "flow/pieces/truck_trail.h"

#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer.h"

PLAT_REGISTER_COMPONENT(TruckTrail);

void TruckTrail::Start() {
  plat::GameObject* self = gameObject();
  plat::GameObject* above = self->parent();
  // Looked up before the re-parenting below, which cuts the link to the car.
  CarController* car = above ? above->GetComponentInParent<CarController>() : nullptr;
  if (!car) {
    plat::Log::Warning(name(), "TruckTrail without a car above it");
    return;
  }
  M_Level* level = M_Level::I();
  const bool keptFromBefore = level && level->LastCar && level->LastCar.get() == car->gameObject();
  if (!keptFromBefore && level && level->CurrentLevel) {
    self->transform().SetParent(&level->CurrentLevel->gameObject()->transform(), true);
  }
  car->TruckTrail = self;
  Trailer* trailer = GetComponent<Trailer>();
  car->NearestTrailer = trailer;
  // Both trailer fields are filled before the coupling call; they become null when this object has
  // no Trailer.
  car->ConnectedTrailer = trailer;
  car->TryConnectTrailer();
}
