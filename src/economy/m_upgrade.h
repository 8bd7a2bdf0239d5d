#pragma once
// The ramp-ending upgrades (the nitro's strength and the earning rate, each a level with a price
// table and a value table) and the offline earnings: on the first frame the hours since the last
// payout are counted from the game clock (the system clock, or --now) and paid through the coin
// wallet, together with the moved "LastOpenDate" in one store transaction. The car-upgrade panel
// replaces this panel for every player, so its buttons are only drawn where the scene has them.
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/tween/tween.h"

namespace plat {
class Text;
class Button;
}  // namespace plat

class M_Upgrade : public plat::Component, public ManagerSlot<M_Upgrade> {
  PLAT_COMPONENT(M_Upgrade)
 public:
  static inline bool NitroUpgradeUsed = false;
  static inline bool OfflineEarningUpgradeUsed = false;

  plat::Ref<plat::GameObject> UpgradeButtonCont;
  plat::Ref<plat::GameObject> Effect_Button_UpgradeNitro;
  plat::Ref<plat::Button> Button_UpgradeNitro;
  plat::Ref<plat::GameObject> NitroActiveBackground, NitroPassiveBackground, NitroRewardedBackground;
  std::vector<plat::Ref<plat::Text>> NitroUpgradeLevelText;
  std::vector<plat::Ref<plat::Text>> NitroUpgradeCoinText;
  std::vector<int> NitroUpgradeLevelCoins;
  std::vector<float> NitroValue;
  plat::Ref<plat::GameObject> Effect_Button_UpgradeOfflineEarning;
  plat::Ref<plat::Button> Button_UpgradeEarning;
  plat::Ref<plat::GameObject> EarningActiveBackground, EarningPassiveBackground, EarningRewardedBackground;
  std::vector<plat::Ref<plat::Text>> EarningUpgradeLevelText;
  std::vector<plat::Ref<plat::Text>> EarningUpgradeCoinText;
  std::vector<int> EarningUpgradeLevelCoins;
  std::vector<float> EarningValue;
  int TimeDifference = 0;

  // Levels read from the store are kept within 0 ... their table's length.
  int NitroLevel() const;
  int EarningLevel() const;
  float GetNitroValue() const;
  float NitroValueAt(int level) const;
  float GetEarningValue() const;

  void UpgradeRefresh();
  void NitroUpgradeRefresh();
  void EarningUpgradeRefresh();
  void NitroUpgradeClick(plat::GameObject* _button);
  void EarningUpgradeClick(plat::GameObject* _button);
  void UpdgradeNitroWithRewarded(bool watched);
  void UpgradeOfflineEarningWithRewarded(bool watched);
  void UpgradeCloseButton();
  void UpgradeCloseButtonPointerUp();
  // Counts the hours since the last payout and pays them (the first frame does this).
  void OfflineEarnings();

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  struct Track;
  Track NitroTrack();
  Track EarningTrack();
  void Refresh(const Track& t);
  void Buy(const Track& t, plat::GameObject* button, bool withCoins);
  void CloseEffectButtons();
  plat::Tween tweenNitro, tweenEarning;
};

// Shows the car-upgrade panel in place of the ramp-ending one where that variant is in force.
class OnEnableRefreshUpgrade : public plat::Component {
  PLAT_COMPONENT(OnEnableRefreshUpgrade)
 public:
  plat::Ref<plat::GameObject> LevelEnding_Ramp_AB_Cont;
  plat::Ref<plat::GameObject> CarUpgrade_AB_Cont;
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;
};
