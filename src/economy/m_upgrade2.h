#pragma once
// The between-levels upgrade panel: durability and speed, levelled per car, and offline
// earnings, levelled once for the player. A purchase is paid with coins (coins and level move in
// one store transaction) or with a watched video; after a coin purchase the same button asks for
// a video until the next level is completed. The panel's container wires the buttons while it is
// shown (CarUpgrade_AB_Cont).
#include <array>
#include <string>

#include "economy/upgrade2_button.h"
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"

class M_Upgrade2 : public plat::Component, public ManagerSlot<M_Upgrade2> {
  PLAT_COMPONENT(M_Upgrade2)
 public:
  plat::Ref<Upgrade2Button> UpgradeDurability;
  plat::Ref<Upgrade2Button> UpgradeSpeed;
  plat::Ref<Upgrade2Button> UpgradeOfflineEarn;

  void OnEnableCarUpgrade_AB_Cont();
  void OnDisableCarUpgrade_AB_Cont();
  void LevelCompleteRvRefresh();
  void UpgradeRefresh();
  void WarningAnimation(Upgrade2Button& button);
  void PositiveAnimation(Upgrade2Button& button);
  void ButtonUpgradeDurabilityOnClick();
  void ButtonUpgradeSpeedOnClick();
  void ButtonUpgradeOfflineEarnOnClick();
  void RewardedCallBackUpgradeDurability(bool _watched);
  void RewardedCallBackUpgradeSpeed(bool _watched);
  void RewardedCallBackUpgradeOfflineEarn(bool _watched);

  // What the other packages read: the damage multiplier of a new car, the speed push of the
  // current car (kept from the last redraw, read every physics step), the offline rate.
  float DurabilityParameter() const;
  float SpeedParameter() const { return speedParameter_; }
  float OfflineEarnRate() const;
  bool IsPanelActive() const { return isActiveRefreshUpdate; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  enum class Kind { Durability, Speed, OfflineEarn };
  Upgrade2Button* ButtonOf(Kind kind) const;
  int LevelOf(Kind kind) const;
  void SetLevelOf(Kind kind, int level);
  void Redraw(Kind kind);
  void Click(Kind kind);
  void RewardedCallBack(Kind kind, bool watched);
  void ScaleCurrentCarDamage(float factor);
  void RememberSpeedParameter();

  std::array<plat::Ref<Upgrade2Button>, 3> upgrade2Buttons;
  std::array<plat::ListenerId, 3> clickListeners_{};
  bool isActiveRefreshUpdate = false;
  std::string levelTextLocalize = "Lvl.";
  float speedParameter_ = 0;
};

// The marker on the panel's container: showing it wires and redraws the panel, hiding it unwires.
class CarUpgrade_AB_Cont : public plat::Component {
  PLAT_COMPONENT(CarUpgrade_AB_Cont)
 public:
  void OnEnable() override;
  void OnDisable() override;
};
