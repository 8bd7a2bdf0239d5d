/*
 * Draws the next car's type from the weight row of a collection stage, leaving the arithmetic to
 * PickByWeight and the randomness to the engine.
 */
#include "economy/m_car_percent.h"

#include "economy/collection_progress.h"
#include "flow/handler_binding.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

PLAT_REGISTER_COMPONENT(M_CarPercent);

void M_CarPercent::Awake() { II = this; }

int M_CarPercent::GetCarTypeNumber(int _wheelNumber) {
  // Checked before indexing; an unknown stage falls back to car 0 with a warning.
  if (_wheelNumber < 0 || _wheelNumber >= int(WheelNumber.size())) {
    plat::Log::Warning(name(), "No car weights for stage " + std::to_string(_wheelNumber) + "; the first car plays");
    return 0;
  }
  return PickByWeight(WheelNumber[_wheelNumber].Wheel, [](int below) { return plat::Random::Range(0, below); });
}

void M_CarPercent::Fields(plat::FieldVisitor& f) { f("WheelNumber", WheelNumber); }
