/*
 * Ties one panel button to its stored level and to its price and parameter tables. The key is
 * built from the object's name (and the car type for car upgrades), the level is read and clamped
 * through it, and the caller passes that level to PriceAt or ParameterAt.
 */
#include "economy/upgrade2_button.h"

#include <algorithm>

#include "economy/upgrade_levels.h"
#include "flow/m_level.h"
#include "flow/player_record.h"
#include "platform/render/particle_system.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

PLAT_REGISTER_COMPONENT(Upgrade2Button);

namespace {
plat::PrefStore& Store() { return plat::PrefStore::Instance(); }
// A negative car type is counted as car 0, so the keys never hold a negative number.
int CurrentCarType() { return std::max(0, record::CurrentlevelType()); }
}  // namespace

// The size is cast before the subtraction: an unsigned 0 - 1 would wrap around, while here it
// gives -1 and then 0.
int Upgrade2Button::MaxLevel() const { return std::max(0, int(Prices.size()) - 1); }

std::string Upgrade2Button::CarLevelKey() const { return record::CarUpgradeKey(CurrentCarType(), name()); }
std::string Upgrade2Button::EarningLevelKey() const { return record::EarningUpgradeKey(name()); }

int Upgrade2Button::CarLevelNumber() const { return SaneUpgradeLevel(Store().GetInt(CarLevelKey(), 0), MaxLevel(), CarLevelKey()); }
// Writes the value as given; the clamping happens when the level is read.
void Upgrade2Button::SetCarLevelNumber(int value) { Store().SetInt(CarLevelKey(), value); }
int Upgrade2Button::EarningLevelNumber() const {
  return SaneUpgradeLevel(Store().GetInt(EarningLevelKey(), 0), MaxLevel(), EarningLevelKey());
}
void Upgrade2Button::SetEarningLevelNumber(int value) { Store().SetInt(EarningLevelKey(), value); }

int Upgrade2Button::PriceAt(int level) const { return TableEntry(Prices, level, 0, name() + ".Prices"); }
// The level range follows Prices alone, so a shorter Parameters table gives its last entry for the
// levels beyond it. An empty one gives the neutral factor 1.
float Upgrade2Button::ParameterAt(int level) const { return TableEntry(Parameters, level, 1.0f, name() + ".Parameters"); }

void Upgrade2Button::Fields(plat::FieldVisitor& f) {
  f("PositiveParticle", PositiveParticle);
  f("Button", Button);
  f("LevelText", LevelText);
  f("BottomCont_RV", BottomCont_RV);
  f("BottomCont_Price", BottomCont_Price);
  f("PriceText", PriceText);
  f("Prices", Prices);
  f("Parameters", Parameters);
}
