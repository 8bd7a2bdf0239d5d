/*
 * Passes damage events on to the managers that act on them, and does nothing when the target is
 * missing. The repair offer is reached by operation name through the handler registry, the hit
 * count through the level's current car. Vibration goes straight to the haptic manager.
 */
#include "damage/damage_calls.h"

#include <nlohmann/json.hpp>

#include "feedback/m_haptic.h"
#include "flow/ab.h"
#include "flow/m_ab.h"
#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/handlers.h"
#include "vehicle/car_controller.h"

namespace damage_calls {
namespace {
// Operations of managers that may not be in this build are reached by their registered names.
void CallIfPresent(const char* operation, const std::vector<nlohmann::json>& args = {}) {
  if (plat::HandlerRegistry::Has(operation)) plat::HandlerRegistry::Call(operation, args);
}
}  // namespace

void RefreshRepairOffer() {
  if (M_AB::IsFeatureOn(AB::RepairRV)) CallIfPresent("M_Repair.CarRepair_RefreshDamageStatus");
}

void CountHitOnCurrentCar() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  // Without a level, a car or its controller the hit goes uncounted.
  if (CarController* controller = car ? car->GetComponent<CarController>() : nullptr) ++controller->DamageCount;
}

void ImpactFeedbackHeavy() {
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactFeedbackHeavy();
}

}  // namespace damage_calls
