/*
 * Sells two upgrades, nitro and earning, through one shared drawing step and one shared buying
 * step, and pays coins for the hours since the last payout. A Track points at the fields of one
 * upgrade, so Refresh and Buy need no code of their own for each. Refresh picks one of three looks
 * from the stored level, the coins and the video offer. A click goes to Buy, which spends coins
 * or, where the video look is showing, starts a rewarded video whose callback returns to Buy
 * without a price. Levels and the payout date live in the preference store, so each step reads
 * them afresh.
 */
#include "economy/m_upgrade.h"

#include <charconv>

#include "bonus/m_nitro.h"
#include "economy/m_coin.h"
#include "economy/open_date.h"
#include "economy/upgrade_levels.h"
#include "economy/wallet.h"
#include "feedback/m_haptic.h"
#include "flow/handler_binding.h"
#include "flow/m_ab.h"
#include "flow/m_menu.h"
#include "flow/player_record.h"
#include "platform/core/log.h"
#include "platform/services/ads_service.h"
#include "platform/services/game_clock.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "settings/velko_localizer.h"

PLAT_REGISTER_COMPONENT(M_Upgrade);

namespace {
// Initialising this constant runs the registrations at program start. The two click operations go
// through lambdas because they need the calling object: Buy animates its first child.
const bool kBound = [] {
  BindManagerOperation<M_Upgrade>("UpgradeRefresh", &M_Upgrade::UpgradeRefresh);
  BindManagerOperation<M_Upgrade>("UpgradeCloseButton", &M_Upgrade::UpgradeCloseButton);
  BindManagerOperation<M_Upgrade>("UpgradeCloseButtonPointerUp", &M_Upgrade::UpgradeCloseButtonPointerUp);
  BindManagerOperation<M_Upgrade>("OfflineEarnings", &M_Upgrade::OfflineEarnings);
  BindManagerCall<M_Upgrade>("NitroUpgradeClick", [](M_Upgrade& m, const plat::HandlerCall& c) { m.NitroUpgradeClick(c.caller); });
  BindManagerCall<M_Upgrade>("EarningUpgradeClick", [](M_Upgrade& m, const plat::HandlerCall& c) { m.EarningUpgradeClick(c.caller); });
  return true;
}();

plat::PrefStore& Store() { return plat::PrefStore::Instance(); }

void SetTexts(const std::vector<plat::Ref<plat::Text>>& labels, const std::string& text) {
  for (const auto& l : labels) {
    if (plat::Text* t = l.get()) t->SetText(text);
  }
}

// An unset or destroyed reference is skipped, so a scene may leave out any of these objects.
void Show(const plat::Ref<plat::GameObject>& o, bool shown) {
  if (plat::GameObject* g = o.get()) g->SetActive(shown);
}

// A rate in its shortest general form: 12.5 shows as 12.5, 10 as 10.
std::string Shortest(float v) {
  // Without a precision, to_chars writes the fewest digits that read back as the same float. The
  // fallback to_string writes six decimals, 12.500000 for 12.5.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

// One of the two upgrades, as the shared drawing and buying steps see it.
struct M_Upgrade::Track {
  // The pointers lead into the M_Upgrade that built the track, so a track is for use within one
  // call and must not be kept for a later callback.
  std::string_view key;
  const std::vector<int>* prices;
  const std::vector<plat::Ref<plat::Text>>* levelTexts;
  const std::vector<plat::Ref<plat::Text>>* coinTexts;
  const plat::Ref<plat::GameObject>* active;
  const plat::Ref<plat::GameObject>* passive;
  const plat::Ref<plat::GameObject>* rewarded;
  const plat::Ref<plat::Button>* button;
  const plat::Ref<plat::GameObject>* effect;
  // Points to a static flag, set once a video has paid for a level; while it is set, Refresh does
  // not offer the video for this upgrade.
  bool* usedForVideo;
  plat::Tween* punch;
  bool earning;
};

M_Upgrade::Track M_Upgrade::NitroTrack() {
  return {record::kNitroLevel, &NitroUpgradeLevelCoins, &NitroUpgradeLevelText, &NitroUpgradeCoinText,
          &NitroActiveBackground, &NitroPassiveBackground, &NitroRewardedBackground, &Button_UpgradeNitro,
          &Effect_Button_UpgradeNitro, &NitroUpgradeUsed, &tweenNitro, false};
}

M_Upgrade::Track M_Upgrade::EarningTrack() {
  return {record::kEarningLevel, &EarningUpgradeLevelCoins, &EarningUpgradeLevelText, &EarningUpgradeCoinText,
          &EarningActiveBackground, &EarningPassiveBackground, &EarningRewardedBackground, &Button_UpgradeEarning,
          &Effect_Button_UpgradeOfflineEarning, &OfflineEarningUpgradeUsed, &tweenEarning, true};
}

void M_Upgrade::Awake() {
  II = this;
  // The nitro reads its strength at the stored level from here.
  M_Nitro::NitroValue = [](int level) {
    // The manager is looked up at each call, not captured, so this function may outlive the
    // component; with no manager the answer is 1.
    M_Upgrade* m = M_Upgrade::I();
    return m ? m->NitroValueAt(level) : 1.0f;
  };
}

void M_Upgrade::Start() { OfflineEarnings(); }

int M_Upgrade::NitroLevel() const {
  // The level may equal the length of the price table, which means everything is bought. Check it
  // against that length before using it as an index into the prices.
  return SaneUpgradeLevel(Store().GetInt(record::kNitroLevel, 0), int(NitroUpgradeLevelCoins.size()), "NitroLevel");
}
int M_Upgrade::EarningLevel() const {
  return SaneUpgradeLevel(Store().GetInt(record::kEarningLevel, 0), int(EarningUpgradeLevelCoins.size()), "EarningLevel");
}
float M_Upgrade::NitroValueAt(int level) const { return TableEntry(NitroValue, level, 1.0f, "M_Upgrade.NitroValue"); }
float M_Upgrade::GetNitroValue() const { return NitroValueAt(NitroLevel()); }
float M_Upgrade::GetEarningValue() const { return TableEntry(EarningValue, EarningLevel(), 0.0f, "M_Upgrade.EarningValue"); }

// --- offline earnings ------------------------------------------------------------------------

void M_Upgrade::OfflineEarnings() {
  // Cleared first, so that an early return leaves no hours from an earlier call.
  TimeDifference = 0;
  const int64_t now = plat::GameClock::NowTicks();
  // A first run stores the present moment as its starting date, so the count begins here with
  // nothing to pay yet.
  if (Store().GetString(record::kLastOpenDate, "").empty()) Store().SetString(record::kLastOpenDate, FormatOpenDate(now));
  const std::string stored = Store().GetString(record::kLastOpenDate, "");
  std::optional<int64_t> since = ParseOpenDate(stored);
  if (!since) {
    plat::Log::Warning(name(), "\"LastOpenDate\" \"" + stored + "\" is not a date; no offline earnings are paid");
    return;
  }
  const OfflineHours away = HoursAway(*since, now);
  // The stored date stays as it is. Moving it back to the earlier clock would let the same hours
  // be paid again once the clock is put forward.
  if (away.backwards) {
    plat::Log::Warning(name(), "The clock stands before the last offline payout; nothing is paid until it passes it");
    return;
  }
  // Going over the cap only logs; the capped hours still go on to be paid below.
  if (away.capped) {
    plat::Log::Warning(name(), "More than " + std::to_string(kMaxOfflineHours) + " hours away; " +
                                   std::to_string(kMaxOfflineHours) + " are paid");
  }
  TimeDifference = away.hours;
  // TimeDifference is already set here, so it holds the hours even when the feature is off. The
  // stored date does not move on this return, so time too short to count is added to the next
  // visit.
  if (!M_AB::IsFeatureOn(AB::CarUpgrade) || TimeDifference <= 0) return;
  M_Coin* coin = M_Coin::I();
  if (!coin) return;
  // The payment and the moved date are one store transaction: a kill cannot pay the hours twice.
  const std::string nowText = FormatOpenDate(now);
  // The date moves to the moment read at the top, not forward by the paid hours, so hours beyond
  // the cap are not paid later either.
  coin->AddCoinOfflineEarning_CarUpgrade(TimeDifference, [&] { Store().SetString(record::kLastOpenDate, nowText); });
}

// --- the ramp-ending panel ---------------------------------------------------------------------

void M_Upgrade::UpgradeRefresh() {
  NitroUpgradeRefresh();
  EarningUpgradeRefresh();
}
void M_Upgrade::NitroUpgradeRefresh() { Refresh(NitroTrack()); }
void M_Upgrade::EarningUpgradeRefresh() { Refresh(EarningTrack()); }

// Writes the level and price labels, then shows exactly one of the three backgrounds. That choice
// also steers the next click, since Buy offers a video only while the rewarded background is
// active.
void M_Upgrade::Refresh(const Track& t) {
  const int level = t.earning ? EarningLevel() : NitroLevel();
  const int count = int(t.prices->size());
  if (t.earning) {
    // Past the last price the last rate of the table is shown: with three prices, level 3 has no
    // price left and takes EarningValue.back().
    const float rate = level < count ? TableEntry(EarningValue, level, 0.0f, "M_Upgrade.EarningValue")
                                     : (EarningValue.empty() ? 0.0f : EarningValue.back());
    SetTexts(*t.levelTexts, Shortest(rate) + "/" + VelkoLocalizer::Localize("hour"));
  } else {
    // Stored levels count from 0 and shown ones from 1, so a stored 0 reads as level 1.
    SetTexts(*t.levelTexts, VelkoLocalizer::Localize("lvl.") + " " + std::to_string(level + 1));
  }
  // Unavailable stands for three cases: everything is bought, the coins fall short with no video
  // ready, or they fall short and the video has been used.
  enum class Look { Affordable, Unavailable, Video } look = Look::Unavailable;
  if (level >= count) {
    SetTexts(*t.coinTexts, VelkoLocalizer::Localize("max"));
  } else {
    const int price = (*t.prices)[size_t(level)];
    SetTexts(*t.coinTexts, std::to_string(price));
    // Coins come before the video. At a price of 300, 300 coins give Affordable; 250 coins give
    // Video if one is ready and unused, otherwise Unavailable.
    if (wallet::Total() >= price) {
      look = Look::Affordable;
    } else if (plat::AdsService::Instance().IsRewardedAvailable()) {
      look = *t.usedForVideo ? Look::Unavailable : Look::Video;
    }
  }
  Show(*t.active, look == Look::Affordable);
  Show(*t.passive, look == Look::Unavailable);
  Show(*t.rewarded, look == Look::Video);
  // The button stays clickable in the Video look, because the same click then starts the video.
  if (plat::Button* b = t.button->get()) b->SetInteractable(look != Look::Unavailable);
}

void M_Upgrade::NitroUpgradeClick(plat::GameObject* _button) { Buy(NitroTrack(), _button, true); }
void M_Upgrade::EarningUpgradeClick(plat::GameObject* _button) { Buy(EarningTrack(), _button, true); }

void M_Upgrade::UpdgradeNitroWithRewarded(bool watched) {
  // The video stands in for the price, so Buy is told not to spend. The redraw below also runs
  // after an unfinished video.
  if (watched) Buy(NitroTrack(), Button_UpgradeNitro ? Button_UpgradeNitro->gameObject() : nullptr, false);
  UpgradeRefresh();
}

void M_Upgrade::UpgradeOfflineEarningWithRewarded(bool watched) {
  if (watched) Buy(EarningTrack(), Button_UpgradeEarning ? Button_UpgradeEarning->gameObject() : nullptr, false);
  UpgradeRefresh();
}

// Raises one upgrade by a level, paid with coins or already paid by a video. Each way out redraws
// the panel, so the labels follow the store.
void M_Upgrade::Buy(const Track& t, plat::GameObject* button, bool withCoins) {
  const int level = t.earning ? EarningLevel() : NitroLevel();
  // At this level there is no price to read, so this test must come before the table is indexed.
  if (level >= int(t.prices->size())) {
    UpgradeRefresh();
    return;
  }
  const std::string key(t.key);
  bool bought = false;
  if (!withCoins) {
    Store().SetInt(key, level + 1);
    *t.usedForVideo = true;
    bought = true;
  } else {
    M_Coin* coin = M_Coin::I();
    // The old total has to be noted before spending, as afterwards it can no longer be read from
    // the wallet.
    if (coin) coin->PreviousTotalCoin = coin->TotalCoin();
    // The level is written inside the spending step, so a refused payment leaves it as it was.
    bought = wallet::Spend((*t.prices)[size_t(level)], [&] { Store().SetInt(key, level + 1); });
    if (bought && coin) coin->TotalCoinTextRefresh();
  }
  if (!bought) {
    // The look drawn last decides: only if the rewarded background is showing does a failed
    // payment turn into a video offer.
    if (withCoins && t.rewarded->get() && t.rewarded->get()->activeSelf()) {
      plat::Ref<M_Upgrade> self(this);
      const bool earning = t.earning;
      // The callback comes after this call has ended, so it keeps a checked reference and the
      // plain flag rather than the track, whose pointers would dangle if the component were gone.
      plat::AdsService::Instance().ShowRewarded([self, earning](bool watched) {
        if (!self) return;
        earning ? self->UpgradeOfflineEarningWithRewarded(watched) : self->UpdgradeNitroWithRewarded(watched);
      });
    }
    UpgradeRefresh();
    return;
  }
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactFeedbackHeavy();
  // The running punch is ended and the scale put back to 1 before a new one starts; otherwise a
  // quick second purchase would punch from a half-swollen size.
  t.punch->Kill();
  if (plat::GameObject* first = button && !button->children().empty() ? button->children()[0] : nullptr) {
    first->transform().SetLocalScale({1, 1, 1});
    *t.punch = plat::DoPunchScale(first->transform(), {0.05f, 0.1f, 0.05f}, 0.5f, 10, 1.0f);
  }
  Show(*t.effect, true);
  if (t.earning) Show(*t.effect, false);  // the earning effect is hidden again at once
  // The effect object is switched off after one second; the reference is checked because the
  // component may be destroyed in the meantime.
  InvokeAfter(1.0f, [self = plat::Ref<M_Upgrade>(this)] {
    if (self) self->CloseEffectButtons();
  });
  UpgradeRefresh();
}

void M_Upgrade::CloseEffectButtons() {
  Show(Effect_Button_UpgradeNitro, false);
  Show(Effect_Button_UpgradeOfflineEarning, false);
}

void M_Upgrade::UpgradeCloseButton() {
  // With no level number stored 0 is taken, so a new player gets 5 as the fourth argument, as does
  // everyone up to level number 4; from 5 on it is 10.
  const int ln = Store().GetInt(record::kLevelNumber, 0);
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(1, 4, 6, ln <= 4 ? 5 : 10, 14);
}

void M_Upgrade::UpgradeCloseButtonPointerUp() {
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(1, 4, 6, -1, -1);
  Show(UpgradeButtonCont, true);
}

// The video-used flags and TimeDifference are not listed: they are held in memory only and start
// afresh with each run of the program.
void M_Upgrade::Fields(plat::FieldVisitor& f) {
  f("UpgradeButtonCont", UpgradeButtonCont);
  f("Effect_Button_UpgradeNitro", Effect_Button_UpgradeNitro);
  f("Button_UpgradeNitro", Button_UpgradeNitro);
  f("NitroActiveBackground", NitroActiveBackground);
  f("NitroPassiveBackground", NitroPassiveBackground);
  f("NitroRewardedBackground", NitroRewardedBackground);
  f("NitroUpgradeLevelText", NitroUpgradeLevelText);
  f("NitroUpgradeCoinText", NitroUpgradeCoinText);
  f("NitroUpgradeLevelCoins", NitroUpgradeLevelCoins);
  f("NitroValue", NitroValue);
  f("Effect_Button_UpgradeOfflineEarning", Effect_Button_UpgradeOfflineEarning);
  f("Button_UpgradeEarning", Button_UpgradeEarning);
  f("EarningActiveBackground", EarningActiveBackground);
  f("EarningPassiveBackground", EarningPassiveBackground);
  f("EarningRewardedBackground", EarningRewardedBackground);
  f("EarningUpgradeLevelText", EarningUpgradeLevelText);
  f("EarningUpgradeCoinText", EarningUpgradeCoinText);
  f("EarningUpgradeLevelCoins", EarningUpgradeLevelCoins);
  f("EarningValue", EarningValue);
}

PLAT_REGISTER_COMPONENT(OnEnableRefreshUpgrade);

void OnEnableRefreshUpgrade::OnEnable() {
  // With the feature off neither container is touched, so both keep the state they already had.
  if (!M_AB::IsFeatureOn(AB::CarUpgrade)) return;
  Show(LevelEnding_Ramp_AB_Cont, false);
  Show(CarUpgrade_AB_Cont, true);
}

void OnEnableRefreshUpgrade::Fields(plat::FieldVisitor& f) {
  f("LevelEnding_Ramp_AB_Cont", LevelEnding_Ramp_AB_Cont);
  f("CarUpgrade_AB_Cont", CarUpgrade_AB_Cont);
}
