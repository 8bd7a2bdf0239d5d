#pragma once
// One button of the between-levels upgrade panel, with its own price and parameter tables. Its
// level lives in the store under a key built from the button's object name: per car type for
// durability and speed ("3_UpgradeSpeed_LevelNumber"), once for the player for offline
// earnings ("UpgradeOfflineEarn_LevelNumber"). The names are part of the keys: keep them.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Button;
class Text;
class ParticleSystem;
}  // namespace plat

class Upgrade2Button : public plat::Component {
  PLAT_COMPONENT(Upgrade2Button)
 public:
  plat::Ref<plat::ParticleSystem> PositiveParticle;
  plat::Ref<plat::Button> Button;
  plat::Ref<plat::Text> LevelText;
  plat::Ref<plat::GameObject> BottomCont_RV;
  plat::Ref<plat::GameObject> BottomCont_Price;
  plat::Ref<plat::Text> PriceText;
  std::vector<int> Prices;
  std::vector<float> Parameters;
  bool ForceRV = false;

  // The highest level: one less than the price table's length (0 for an empty table).
  int MaxLevel() const;
  // Levels read from the store are kept within 0 ... MaxLevel.
  int CarLevelNumber() const;
  void SetCarLevelNumber(int value);
  int EarningLevelNumber() const;
  void SetEarningLevelNumber(int value);
  std::string CarLevelKey() const;
  std::string EarningLevelKey() const;

  int PriceAt(int level) const;
  float ParameterAt(int level) const;

  void Fields(plat::FieldVisitor& f) override;
};
