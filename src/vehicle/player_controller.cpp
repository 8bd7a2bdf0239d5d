/*
 * Passes one vehicle on to a list of components after binding itself through the base class.
 */
#include "vehicle/player_controller.h"

#include "platform/core/scene.h"

PLAT_REGISTER_COMPONENT(PlayerController);

bool PlayerController::Initialize(VehicleController* vehicle) {
  if (!InitializePlayer::Initialize(vehicle)) {
    plat::Scene::Current()->Destroy(gameObject());
    return false;
  }
  for (const auto& entry : InitializeObjects) {
    // List entries that are unset or whose component is gone give null and are skipped.
    InitializePlayer* target = entry.get();
    // Listing the controller itself would bind it again and again.
    if (!target || target == this) continue;
    target->Initialize(vehicle);
  }
  return true;
}

void PlayerController::Fields(plat::FieldVisitor& f) {
  InitializePlayer::Fields(f);
  f("InitializeObjects", InitializeObjects);
}
