/*
 * Runs an upgrade panel with three cards: durability, speed and offline earning. Enabling the
 * panel attaches the click listeners and starts a regular redraw; disabling it or destroying the
 * manager undoes both. A click follows the footer that is showing, paying with coins or through a
 * rewarded video, and both ways store the next level and redraw. ForceRV ties purchases together:
 * a coin purchase sets it, which makes the card prefer a video until LevelCompleteRvRefresh clears
 * it. The car and the driver input fetch their values through functions installed in Awake.
 */
#include "economy/m_upgrade2.h"

#include "damage/vehicle_damage_controller.h"
#include "drivers/user_input.h"
#include "economy/m_coin.h"
#include "economy/wallet.h"
#include "feedback/m_haptic.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/services/ads_service.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "settings/velko_localizer.h"
#include "vehicle/car_settings.h"

PLAT_REGISTER_COMPONENT(M_Upgrade2);
PLAT_REGISTER_COMPONENT(CarUpgrade_AB_Cont);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Upgrade2>("LevelCompleteRvRefresh", &M_Upgrade2::LevelCompleteRvRefresh);
  BindManagerOperation<M_Upgrade2>("UpgradeRefresh", &M_Upgrade2::UpgradeRefresh);
  BindManagerOperation<M_Upgrade2>("ButtonUpgradeDurabilityOnClick", &M_Upgrade2::ButtonUpgradeDurabilityOnClick);
  BindManagerOperation<M_Upgrade2>("ButtonUpgradeSpeedOnClick", &M_Upgrade2::ButtonUpgradeSpeedOnClick);
  BindManagerOperation<M_Upgrade2>("ButtonUpgradeOfflineEarnOnClick", &M_Upgrade2::ButtonUpgradeOfflineEarnOnClick);
  return true;
}();

// Half a second at 60 frames per second.
constexpr int kRefreshEveryFrames = 30;

bool VideoReady() { return plat::AdsService::Instance().IsRewardedAvailable(); }

void Show(const plat::Ref<plat::GameObject>& o, bool shown) {
  if (plat::GameObject* g = o.get()) g->SetActive(shown);
}

void SetText(const plat::Ref<plat::Text>& label, const std::string& text) {
  if (plat::Text* t = label.get()) t->SetText(text);
}

// Where the other packages get the upgrades from.
void ShareWithTheCar() {
  // Both functions look the manager up when called, so they can stay installed after it is gone.
  // Without a manager or card the caller gets default levels here, and a speed of 0 below.
  CarSettings::durabilityUpgrade = [] {
    DurabilityUpgradeLevels levels;
    M_Upgrade2* m = M_Upgrade2::I();
    Upgrade2Button* b = m ? m->UpgradeDurability.get() : nullptr;
    if (b) {
      levels.Parameters = b->Parameters;
      levels.CarLevelNumber = b->CarLevelNumber();
    }
    return levels;
  };
  UserInput::UpgradeSpeedParameter = [] {
    M_Upgrade2* m = M_Upgrade2::I();
    return m ? m->SpeedParameter() : 0.0f;
  };
}
}  // namespace

void M_Upgrade2::Awake() {
  II = this;
  // The order must match the values of Kind, because ButtonOf uses the kind as an index into this
  // array.
  upgrade2Buttons = {UpgradeDurability, UpgradeSpeed, UpgradeOfflineEarn};
  ShareWithTheCar();
  // Filled here so that the speed is right even before the panel is first drawn.
  RememberSpeedParameter();
}

void M_Upgrade2::Start() { levelTextLocalize = VelkoLocalizer::Localize("Lvl."); }

// Takes the listeners off the buttons, which may live longer than this manager.
void M_Upgrade2::OnDestroy() { OnDisableCarUpgrade_AB_Cont(); }

Upgrade2Button* M_Upgrade2::ButtonOf(Kind kind) const { return upgrade2Buttons[size_t(kind)].get(); }

int M_Upgrade2::LevelOf(Kind kind) const {
  Upgrade2Button* b = ButtonOf(kind);
  if (!b) return 0;
  // The earning card keeps its level under a number of its own, while the other two use the car
  // level number. SetLevelOf must make the same split, or a purchase would not show up here.
  return kind == Kind::OfflineEarn ? b->EarningLevelNumber() : b->CarLevelNumber();
}

void M_Upgrade2::SetLevelOf(Kind kind, int level) {
  Upgrade2Button* b = ButtonOf(kind);
  if (!b) return;
  if (kind == Kind::OfflineEarn) {
    b->SetEarningLevelNumber(level);
  } else {
    b->SetCarLevelNumber(level);
  }
}

float M_Upgrade2::DurabilityParameter() const {
  Upgrade2Button* b = UpgradeDurability.get();
  // Without a card the answer is 1, which changes nothing when used as a factor.
  return b ? b->ParameterAt(b->CarLevelNumber()) : 1.0f;
}

float M_Upgrade2::OfflineEarnRate() const {
  Upgrade2Button* b = UpgradeOfflineEarn.get();
  return b ? b->ParameterAt(b->EarningLevelNumber()) : 0.0f;
}

// The push is read every physics step; the store is read only when the panel redraws.
void M_Upgrade2::RememberSpeedParameter() {
  // The copy goes stale when the speed level changes, so whatever writes that level must call
  // UpgradeRefresh afterwards.
  Upgrade2Button* b = UpgradeSpeed.get();
  speedParameter_ = b ? b->ParameterAt(b->CarLevelNumber()) : 0.0f;
}

// --- wiring ----------------------------------------------------------------------------------

void M_Upgrade2::OnEnableCarUpgrade_AB_Cont() {
  // Detaching first makes a repeated enable harmless: two listeners on one button would buy two
  // levels with one click.
  OnDisableCarUpgrade_AB_Cont();
  // ButtonOf reads only the array, so an array not yet filled from the fields has to be filled
  // before the loop.
  if (upgrade2Buttons[0] != UpgradeDurability) upgrade2Buttons = {UpgradeDurability, UpgradeSpeed, UpgradeOfflineEarn};
  plat::Ref<M_Upgrade2> self(this);
  const Kind kinds[] = {Kind::Durability, Kind::OfflineEarn, Kind::Speed};
  for (Kind kind : kinds) {
    Upgrade2Button* b = ButtonOf(kind);
    plat::Button* button = b ? b->Button.get() : nullptr;
    if (!button) continue;
    // The returned id is kept for the removal later; 0 means that no listener is attached.
    clickListeners_[size_t(kind)] = button->onClick.Add([self, kind] {
      if (self) self->Click(kind);
    });
  }
  // Draws at once, as the regular redraw may be up to 30 frames away.
  UpgradeRefresh();
  isActiveRefreshUpdate = true;
}

void M_Upgrade2::OnDisableCarUpgrade_AB_Cont() {
  for (size_t i = 0; i < clickListeners_.size(); ++i) {
    Upgrade2Button* b = upgrade2Buttons[i].get();
    if (plat::Button* button = b ? b->Button.get() : nullptr; button && clickListeners_[i]) {
      button->onClick.Remove(clickListeners_[i]);
    }
    // Cleared even when the button is gone, so a second call finds nothing to remove.
    clickListeners_[i] = 0;
  }
  isActiveRefreshUpdate = false;
}

void M_Upgrade2::LateUpdate() {
  // Coins and video readiness can change while the panel is open, so the cards are redrawn at
  // intervals and not only after clicks.
  if (isActiveRefreshUpdate && plat::Time::frameCount() % kRefreshEveryFrames == 0) UpgradeRefresh();
}

// Lifts the video preference from all cards, so that a card the player can afford shows its price
// again.
void M_Upgrade2::LevelCompleteRvRefresh() {
  for (auto& b : upgrade2Buttons) {
    if (b) b->ForceRV = false;
  }
  UpgradeRefresh();
}

// --- drawing ---------------------------------------------------------------------------------

void M_Upgrade2::UpgradeRefresh() {
  Redraw(Kind::Durability);
  Redraw(Kind::Speed);
  Redraw(Kind::OfflineEarn);
  RememberSpeedParameter();
}

void M_Upgrade2::Redraw(Kind kind) {
  Upgrade2Button* b = ButtonOf(kind);
  if (!b) return;
  const int level = LevelOf(kind);
  SetText(b->PriceText, std::to_string(b->PriceAt(level)));
  // At the top level both footers are hidden, so the price text written above is not seen.
  if (level >= b->MaxLevel()) {
    SetText(b->LevelText, "Max.");
    Show(b->BottomCont_Price, false);
    Show(b->BottomCont_RV, false);
    return;
  }
  const std::string word = kind == Kind::OfflineEarn ? levelTextLocalize : VelkoLocalizer::Localize("Lvl.");
  SetText(b->LevelText, word + " " + std::to_string(level + 1));
  // With 500 coins and a price of 200 the price shows, unless ForceRV is set and a video is ready.
  // With 150 coins the video shows if ready; otherwise the price stays, and a click on it ends in
  // the warning.
  const bool wantsVideo = wallet::Total() < b->PriceAt(level) || b->ForceRV;
  const bool video = wantsVideo && VideoReady();
  Show(b->BottomCont_Price, !video);
  Show(b->BottomCont_RV, video);
}

// --- buying ----------------------------------------------------------------------------------

void M_Upgrade2::ButtonUpgradeDurabilityOnClick() { Click(Kind::Durability); }
void M_Upgrade2::ButtonUpgradeSpeedOnClick() { Click(Kind::Speed); }
void M_Upgrade2::ButtonUpgradeOfflineEarnOnClick() { Click(Kind::OfflineEarn); }

void M_Upgrade2::ScaleCurrentCarDamage(float factor) {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  // Multiplies into the car already on the level, so a purchase counts without rebuilding it.
  // Calls add up: two factors of 0.9 leave 0.81 of the damage factor.
  if (auto* damage = car ? car->GetComponent<VehicleDamageController>() : nullptr) damage->DamageFactor *= factor;
}

// Chooses between warning, video and coins by the card's level and the footer drawn last. Every
// way but a started video ends in a redraw.
void M_Upgrade2::Click(Kind kind) {
  Upgrade2Button* b = ButtonOf(kind);
  if (!b) return;
  const int level = LevelOf(kind);
  plat::GameObject* videoFooter = b->BottomCont_RV.get();
  // The last price is never charged: with five prices, level 3 can still rise to 4, and at 4 the
  // click only warns.
  if (level + 1 >= int(b->Prices.size())) {
    WarningAnimation(*b);
  } else if (videoFooter && videoFooter->activeSelf()) {
    // The footer may be up to 30 frames old, so readiness is asked again; if the video has gone,
    // the redraw below brings the price back.
    if (VideoReady()) {
      plat::Ref<M_Upgrade2> self(this);
      plat::AdsService::Instance().ShowRewarded([self, kind](bool watched) {
        if (self) self->RewardedCallBack(kind, watched);
      });
      return;
    }
    WarningAnimation(*b);
  } else {
    const int price = b->PriceAt(level);
    M_Coin* coin = M_Coin::I();
    if (coin) coin->PreviousTotalCoin = coin->TotalCoin();
    // The coins and the level move together: a kill leaves both or neither.
    if (wallet::Spend(price, [&] { SetLevelOf(kind, level + 1); })) {
      if (kind == Kind::Durability) ScaleCurrentCarDamage(b->ParameterAt(level));
      PositiveAnimation(*b);
      // From now on the card asks for a video whenever one is ready, even if the coins would
      // suffice.
      b->ForceRV = true;
      if (coin) coin->TotalCoinTextRefresh();
    } else {
      WarningAnimation(*b);
    }
  }
  UpgradeRefresh();
}

void M_Upgrade2::RewardedCallBack(Kind kind, bool watched) {
  Upgrade2Button* b = ButtonOf(kind);
  if (!watched || !b) return;
  // Read again, not taken from the click, since the level may have changed while the video ran;
  // the test below then stops it from passing the top.
  const int level = LevelOf(kind);
  if (level >= b->MaxLevel()) {
    UpgradeRefresh();
    return;
  }
  if (kind == Kind::Durability) ScaleCurrentCarDamage(b->ParameterAt(level));
  if (kind != Kind::Speed) PositiveAnimation(*b);
  SetLevelOf(kind, level + 1);
  if (kind == Kind::Speed) PositiveAnimation(*b);
  // Set only if another video is ready now. If none is, the card goes back to coins and stays so
  // even when a video loads later.
  b->ForceRV = VideoReady();
  UpgradeRefresh();
}

void M_Upgrade2::RewardedCallBackUpgradeDurability(bool _watched) { RewardedCallBack(Kind::Durability, _watched); }
void M_Upgrade2::RewardedCallBackUpgradeSpeed(bool _watched) { RewardedCallBack(Kind::Speed, _watched); }
void M_Upgrade2::RewardedCallBackUpgradeOfflineEarn(bool _watched) { RewardedCallBack(Kind::OfflineEarn, _watched); }

// --- feedback --------------------------------------------------------------------------------

void M_Upgrade2::WarningAnimation(Upgrade2Button& button) {
  plat::Transform& t = button.gameObject()->transform();
  // Ends whatever animation still runs on the card, then sets it upright, so repeated warnings do
  // not start from a tilted pose.
  plat::DoKill(t);
  t.SetLocalEulerAngles({0, 0, 0});
  plat::DoShakeRotation(t, 0.5f, plat::Vec3{0, 0, 8}, 100, 90, true);
  if (M_Haptic* haptic = M_Haptic::I()) haptic->NotificationError();
}

void M_Upgrade2::PositiveAnimation(Upgrade2Button& button) {
  plat::Transform& t = button.gameObject()->transform();
  plat::DoKill(t);
  // Jumps to 1.1 and eases back to 1 in half a second. The fixed starting size keeps quick
  // purchases from enlarging the card further and further.
  t.SetLocalScale({1.1f, 1.1f, 1.1f});
  plat::DoScale(t, plat::Vec3{1, 1, 1}, 0.5f).SetEase(plat::Ease::OutBack);
  if (plat::ParticleSystem* particle = button.PositiveParticle.get()) {
    // Stopped before playing, so that a second purchase starts the particles anew.
    particle->Stop(true);
    particle->Play();
  }
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactFeedbackLight();
}

// Only the three cards are listed; the array is built from them and the speed is read through
// them.
void M_Upgrade2::Fields(plat::FieldVisitor& f) {
  f("UpgradeDurability", UpgradeDurability);
  f("UpgradeSpeed", UpgradeSpeed);
  f("UpgradeOfflineEarn", UpgradeOfflineEarn);
}

void CarUpgrade_AB_Cont::OnEnable() {
  if (M_Upgrade2* m = M_Upgrade2::I()) m->OnEnableCarUpgrade_AB_Cont();
}

void CarUpgrade_AB_Cont::OnDisable() {
  // At shutdown the manager may be destroyed before the panel; its OnDestroy has then already
  // removed the listeners.
  if (M_Upgrade2* m = M_Upgrade2::I()) m->OnDisableCarUpgrade_AB_Cont();
}
