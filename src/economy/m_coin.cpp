/*
 * Pays coins and animates them. A payment goes into the wallet first and is then held back in
 * countUp_, so the labels, which show the stored total minus the hidden part, catch up as the
 * icons fly. Road coins raise the run's multiplier, a barrier hit turns it into an owed payout,
 * and CollectCoinScatter or NewRun pays that out. The scatter can be stopped when a new run
 * starts; other bursts run to their end.
 */
#include "economy/m_coin.h"

#include <algorithm>
#include <cstdio>

#include "drivers/user_input.h"
#include "economy/earning_rates.h"
#include "economy/wallet.h"
#include "ending/level_result.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/m_prefabs.h"
#include "flow/player_record.h"
#include "platform/core/bounded_history.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/resources/resources.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/text.h"

PLAT_REGISTER_COMPONENT(M_Coin);

// The siluet screen follows the barrier payout; its manager registers this operation.
namespace {

// Binds the operations by name during static initialisation. HitCoin and AddCoinRagdollHit work on
// the calling object, so a call without a caller is ignored; the payouts take their amount or
// hours from the first argument.
const bool kBound = [] {
  BindManagerOperation<M_Coin>("TotalCoinTextRefresh", &M_Coin::TotalCoinTextRefresh);
  BindManagerOperation<M_Coin>("LevelEndCollectCoinReset", &M_Coin::LevelEndCollectCoinReset);
  BindManagerOperation<M_Coin>("CollectCoinScatter", &M_Coin::CollectCoinScatter);
  BindManagerOperation<M_Coin>("BestBarrierRefreshPosition", &M_Coin::BestBarrierRefreshPosition);
  BindManagerCall<M_Coin>("HitCoin", [](M_Coin& m, const plat::HandlerCall& c) {
    if (c.caller) m.HitCoin(*c.caller);
  });
  BindManagerCall<M_Coin>("AddCoinRagdollHit", [](M_Coin& m, const plat::HandlerCall& c) {
    if (c.caller) m.AddCoinRagdollHit(*c.caller);
  });
  BindManagerCall<M_Coin>("HitComboBarrier", [](M_Coin& m, const plat::HandlerCall& c) { m.HitComboBarrier(c.IntArg(0)); });
  BindManagerCall<M_Coin>("AddCoinOfflineEarning_CarUpgrade",
                          [](M_Coin& m, const plat::HandlerCall& c) { m.AddCoinOfflineEarning_CarUpgrade(c.IntArg(0)); });
  BindManagerCall<M_Coin>("AddCoinOfflineEarning",
                          [](M_Coin& m, const plat::HandlerCall& c) { m.AddCoinOfflineEarning(c.IntArg(0)); });
  BindManagerCall<M_Coin>("AddExtraCoinRV", [](M_Coin& m, const plat::HandlerCall& c) { m.AddExtraCoinRV(c.IntArg(0)); });
  BindManagerCall<M_Coin>("AddExtraCoinRVIE", [](M_Coin& m, const plat::HandlerCall& c) { m.AddExtraCoinRVIE(c.IntArg(0)); });
  BindManagerCall<M_Coin>("AddCoinLevelEndingV2", [](M_Coin& m, const plat::HandlerCall& c) { m.AddCoinLevelEndingV2(c.IntArg(0)); });
  return true;
}();

// The spectator's coin is laid out in finer units than the burst icons.
constexpr float kRagdollMoveUnit = 0.1f;
// With this unit the spectator's coin grows to 2000 x 0.001 = 2 and shrinks to 0.08 as it lands.
constexpr float kRagdollScaleUnit = 0.001f;

plat::Vec3 Uniform(float s) { return {s, s, s}; }

// A whole number drawn from [-k, k).
float Spread(int k) { return k > 0 ? float(plat::Random::Range(-k, k)) : 0.0f; }

void SetText(const plat::Ref<plat::Text>& label, const std::string& text) {
  if (plat::Text* t = label.get()) t->SetText(text);
}

// Climbs the given number of parents and stops with null if the hierarchy ends sooner.
plat::GameObject* Ancestor(plat::GameObject* o, int generations) {
  for (int i = 0; i < generations && o; ++i) o = o->parent();
  return o;
}
}  // namespace

// --- the stored total --------------------------------------------------------------------------

int M_Coin::TotalCoin() const { return wallet::Total(); }

// The old total has to be read before the write, or PreviousTotalCoin would equal the new one.
void M_Coin::SetTotalCoin(int value) {
  PreviousTotalCoin = TotalCoin();
  wallet::SetTotal(value);
}

// The default of -1 means no barrier was hit yet, and it lies below any combo number of 0 or more,
// so such a first hit becomes the record.
int M_Coin::BestBarrierNumber() const { return plat::PrefStore::Instance().GetInt(record::kBestBarrierNumber, -1); }
void M_Coin::SetBestBarrierNumber(int value) { plat::PrefStore::Instance().SetInt(record::kBestBarrierNumber, value); }

// With 500 stored and 120 hidden the labels show 380. If coins are spent during a count-up, the
// hidden part can exceed the stored total; the floor keeps the label from going negative.
int M_Coin::DisplayedTotalCoin() const { return std::max(0, TotalCoin() - countUp_.Hidden()); }

void M_Coin::TotalCoinTextRefresh() {
  const std::string text = std::to_string(DisplayedTotalCoin());
  for (const auto& label : TotalCoinTexts) SetText(label, text);
}

// --- lifecycle ---------------------------------------------------------------------------------

void M_Coin::Awake() {
  II = this;
  // Stored back so the key exists from the first start, repaired if it was out of range.
  const int total = TotalCoin();
  wallet::SetTotal(total);
  PreviousTotalCoin = total;
  TotalCoinTextRefresh();
  // The marker stays off until BestBarrierRefreshPositionIE finds a stored record.
  if (plat::GameObject* best = BarrierBest.get()) best->SetActive(false);
}

void M_Coin::OnDestroy() { countUp_.FinishAll(); }

// --- road coins and the multiplier ---------------------------------------------------------------

void M_Coin::LevelEndCollectCoinReset() {
  // The multiplier starts at 1, not 0, so a barrier hit without road coins still pays its combo
  // number. The first coin makes it 2, and the label stays empty until then.
  LevelEndCollectCoin = 1;
  SetText(CollectCoinText, "");
}

void M_Coin::NewRun() {
  // A barrier payout earned in the run that ends here is paid even when the player moved on
  // before the end-road run was over.
  if (scatterPending_ && coinScatterCount_ > 0) {
    // Paid straight into the wallet without a burst or a hidden part, so the refresh below shows
    // it at once. This has to come before coinScatterCount_ is cleared.
    PreviousTotalCoin = TotalCoin();
    wallet::Add(coinScatterCount_);
    Record(BurstStyle(CoinBurstKind::BarrierScatter).source, coinScatterCount_);
    TotalCoinTextRefresh();
  }
  scatterPending_ = false;
  // A scatter still running belongs to the level that ended: it must not switch the screens over
  // the new one. Its coins are stored already; the labels show them at once.
  StopScatter();
  if (plat::GameObject* pile = HitCoinAnimationTarget.get()) {
    for (plat::GameObject* c : pile->children()) c->scene()->Destroy(c);
  }
  LevelEndCollectCoinReset();
  coinScatterCount_ = 0;
  roadCoinsPicked_ = 0;
  if (plat::Text* t = CollectCoinText.get()) t->gameObject()->SetActive(true);
}

void M_Coin::StopScatter() {
  // Does nothing when no scatter runs, so NewRun and PayWithBurst can call it unconditionally.
  if (!scatterRunning_) return;
  StopCoroutine(scatter_);
  scatterRunning_ = false;
  for (const plat::Ref<plat::GameObject>& icon : scatterIcons_) {
    if (plat::GameObject* o = icon.get()) o->scene()->Destroy(o);
  }
  scatterIcons_.clear();
  // A non-zero id means the count-up has not started, so the payment would stay hidden for good if
  // it were not finished here. Ids start at 1, which leaves 0 free for none. Once the count-up
  // runs, its own tween finishes the entry.
  if (scatterHidden_ != 0) countUp_.Finish(scatterHidden_);
  scatterHidden_ = 0;
  TotalCoinTextRefresh();
}

void M_Coin::PunchCollectCoinText() {
  plat::Text* label = CollectCoinText.get();
  if (!label) return;
  // Coins can land faster than the half-second punch lasts. The running punch is ended and the
  // rotation zeroed, so the new one starts from an upright label instead of adding to a leftover
  // tilt.
  CollectCoinTextTween.Kill();
  plat::Transform& t = label->gameObject()->transform();
  t.SetLocalEulerAngles({0, 0, 0});
  CollectCoinTextTween = plat::DoPunchRotation(t, {10, 10, 10}, 0.5f, 10, 1.0f);
}

void M_Coin::HitCoin(plat::GameObject& coin) {
  // The check volume may touch a coin twice before it has flown: only the first touch counts.
  plat::Collider* collider = coin.GetComponent<plat::Collider>();
  if (collider && !collider->enabled()) return;
  // A second guard for coins without a collider: one already parented to the pile has been
  // counted.
  if (HitCoinAnimationTarget && coin.parent() == HitCoinAnimationTarget.get()) return;
  if (collider) collider->SetEnabled(false);
  coin.SetTag("Untagged");

  plat::Ref<plat::GameObject> coinRef(&coin);
  plat::Ref<M_Coin> self(this);
  // The multiplier grows on arrival, not on touch, so the number changes as the coin reaches it. A
  // barrier hit during the flight therefore uses the count without this coin. The references are
  // checked again because the manager or the coin may be gone after half a second.
  auto arrived = [self, coinRef] {
    if (!self) return;
    self->LevelEndCollectCoin += 1;
    self->roadCoinsPicked_ += 1;
    if (self->LevelEndCollectCoin == 1) {
      SetText(self->CollectCoinText, "");
    } else {
      SetText(self->CollectCoinText, std::to_string(self->LevelEndCollectCoin));
      self->PunchCollectCoinText();
    }
    // One coin stays as the visible pile; every later one goes on arrival.
    plat::GameObject* c = coinRef.get();
    // Coins still in flight count as children too, since they are parented when their flight
    // starts.
    if (c && c->parent() && c->parent()->children().size() > 1) c->scene()->Destroy(c);
  };

  plat::GameObject* target = HitCoinAnimationTarget.get();
  // Without a pile to fly to, the coin is counted at once and removed.
  if (!target) {
    arrived();
    if (coinRef) coin.scene()->Destroy(&coin);
    return;
  }
  // Parented before the tweens start, so that local zero is the pile's position and the coin
  // follows the pile if it moves during the flight.
  coin.transform().SetParent(&target->transform(), true);
  // The pile sits beside the count at the top of the view: the coin turns its face to the
  // camera there, lit by the sun but out of the shadow map, which does not reach that far up.
  std::vector<plat::Renderer*> looks;
  coin.GetComponentsInChildren(looks, true);
  for (plat::Renderer* look : looks) look->receiveShadows = false;
  plat::DoLocalMove(coin.transform(), {0, 0, 0}, 0.5f).SetEase(plat::Ease::OutCubic);
  plat::DoLocalRotate(coin.transform(), plat::Quat(1, 0, 0, 0), 0.5f).SetEase(plat::Ease::OutCubic);
  // The three tweens last equally long, so completing the scale marks the end of the whole flight.
  plat::DoScale(coin.transform(), Uniform(1), 0.5f).SetEase(plat::Ease::OutCubic).OnComplete(arrived);
}

void M_Coin::HitComboBarrier(int _comboNumber) {
  // Combo 5 with a multiplier of 3 owes 15 coins. Nothing is stored yet: the amount waits behind
  // scatterPending_, and another hit before payment replaces it instead of adding to it.
  coinScatterCount_ = _comboNumber * LevelEndCollectCoin;
  scatterPending_ = true;
  if (plat::Text* t = CollectCoinText.get()) {
    t->SetText(std::to_string(coinScatterCount_));
    t->gameObject()->SetActive(true);
  }
  PunchCollectCoinText();
  // The record compares combo numbers, not coins, because the marker is placed by barrier.
  if (BestBarrierNumber() < _comboNumber) SetBestBarrierNumber(_comboNumber);
}

// --- spectators ---------------------------------------------------------------------------------

void M_Coin::AddCoinRagdollHit(plat::GameObject& other) {
  // Paid now (a kill during the flight loses nothing); the labels count it when the coin lands.
  wallet::Add(kRagdollHitCoins);
  // Hidden without a label refresh, so the label keeps its old value until land() releases the
  // amount.
  const int hidden = countUp_.Hide(kRagdollHitCoins);
  Record("spectator", kRagdollHitCoins);

  plat::Ref<M_Coin> self(this);
  // Shared by each way the flight can end, so the hidden coins are released even when the coin
  // object disappears early.
  auto land = [self, hidden] {
    if (!self) return;
    self->countUp_.Finish(hidden);
    self->TotalCoinTextRefresh();
  };
  M_Prefabs* prefabs = M_Prefabs::I();
  plat::TemplatePtr t = prefabs ? M_Prefabs::Get(prefabs->Coin_AB_Shop) : nullptr;
  plat::GameObject* parent = Scene_13_CoinTarget_AB_Shop.get();
  plat::GameObject* coin = t && parent ? plat::Resources::Instantiate(*t, parent) : nullptr;
  if (!coin) {
    // With no template or parent there is no coin to show; the wait adds up the three flight
    // stages, 1.15 seconds, so the labels change at the usual moment.
    InvokeAfter(0.2f + 0.2f + 0.75f, land);
    return;
  }
  (void)other;
  plat::Transform& ct = coin->transform();
  ct.SetLocalPosition({0, 0, 0});
  ct.SetLocalScale(Uniform(0));
  // The spectator's coin jumps up and aside, spins, and drops into the counter.
  const float r = float(plat::Random::Range(-9000, 1000)) * kRagdollMoveUnit;
  plat::DoRotate(ct, plat::Random::rotation(), 0.2f).SetEase(plat::Ease::Flash);
  plat::DoScale(ct, Uniform(2000 * kRagdollScaleUnit), 0.2f).SetEase(plat::Ease::Flash);
  plat::Ref<plat::GameObject> coinRef(coin);
  // The sideways offset lies between -900 and just under 100 units, so the coin mostly jumps to
  // the negative side, and it rises 1000 x 0.1 = 100.
  plat::DoLocalMove(ct, ct.localPosition() + plat::Vec3{r, 1000 * kRagdollMoveUnit, 0}, 0.2f)
      .SetEase(plat::Ease::Flash)
      .OnComplete([coinRef, land] {
        plat::GameObject* c = coinRef.get();
        // If the coin was destroyed during the jump, the later stages are skipped and the amount
        // is released now.
        if (!c) return land();
        plat::DoLocalRotate(c->transform(), plat::Vec3{0, 720, 0}, 0.2f).SetEase(plat::Ease::Flash).OnComplete([coinRef, land] {
          plat::GameObject* c2 = coinRef.get();
          if (!c2) return land();
          plat::Transform& t2 = c2->transform();
          t2.SetLocalRotation(plat::Quat(1, 0, 0, 0));
          plat::DoLocalMove(t2, {0, 0, 0}, 0.75f).SetEase(plat::Ease::OutSine);
          plat::DoScale(t2, Uniform(80 * kRagdollScaleUnit), 0.75f).SetEase(plat::Ease::OutSine).OnComplete([coinRef, land] {
            land();
            if (plat::GameObject* c3 = coinRef.get()) c3->scene()->Destroy(c3);
          });
        });
      });
}

// --- bursts -------------------------------------------------------------------------------------

void M_Coin::Record(const char* source, int amount) {
  payouts_.push_back({source, amount});
  // The list is trimmed to recent entries, so a long session does not let it grow without limit.
  plat::KeepRecent(payouts_, droppedPayouts_);
}

// The order matters: the old total is noted, the coins are stored together with whatever alsoWrite
// adds, and only then is the amount hidden and animated. If the animation is cut short, the wallet
// is already right.
void M_Coin::PayWithBurst(CoinBurstKind kind, int amount, const std::function<void()>& alsoWrite) {
  PreviousTotalCoin = TotalCoin();
  wallet::Add(amount, alsoWrite);
  const int hidden = countUp_.Hide(amount);
  Record(BurstStyle(kind).source, amount);
  if (kind == CoinBurstKind::BarrierScatter) {
    // Must come before the new id is kept, because StopScatter finishes whatever scatterHidden_
    // holds and would reveal this payment at once. The new amount is already hidden, so the
    // refresh inside does not show it early.
    StopScatter();
    scatterHidden_ = hidden;
    scatterRunning_ = true;
    scatter_ = StartCoroutine(CollectCoinScatterIE(amount, hidden));
  } else {
    StartCoroutine(BurstIE(kind, amount, hidden));
  }
}

plat::GameObject* M_Coin::IconParent(const CoinBurstStyle& style) const {
  // Either path can give null; the burst then has no icons, but its count-up still runs.
  if (style.parent == CoinBurstParent::CoinTargetThirdAncestor) return Ancestor(Scene_13_CoinTarget_AB_Shop.get(), 3);
  plat::GameObject* combo = ComboTextTarget.get();
  return combo ? combo->parent() : nullptr;
}

void M_Coin::PopIcons(const CoinBurstStyle& style, int amount, std::vector<plat::Ref<plat::GameObject>>& icons) {
  // The icon count is capped, the payment is not: 250 coins in a barrier burst show 80 icons.
  const int count = BurstIconCount(style, amount);
  M_Prefabs* prefabs = M_Prefabs::I();
  plat::TemplatePtr t = prefabs && count > 0 ? M_Prefabs::Get(prefabs->CoinCanvasPrefab) : nullptr;
  plat::GameObject* parent = IconParent(style);
  if (!t || !parent) return;
  icons.reserve(count);
  for (int i = 0; i < count; ++i) {
    plat::GameObject* icon = plat::Resources::Instantiate(*t, parent);
    if (!icon) break;
    plat::Transform& it = icon->transform();
    it.SetLocalPosition({0, 0, 0});
    it.SetLocalScale(Uniform(0));
    // With spreads of 600 and 900, the icon lands at x from -600 to 599 and y from -900 to 899, in
    // whole steps.
    const plat::Vec3 to{Spread(style.spreadA), Spread(style.spreadB), style.z};
    plat::DoLocalMove(it, to, kPopTime).SetEase(plat::Ease::OutCubic);
    plat::DoScale(it, Uniform(style.popScale * kIconScaleUnit), kPopTime).SetEase(plat::Ease::OutCubic);
    icons.emplace_back(icon);
  }
}

void M_Coin::FlyIcons(const CoinBurstStyle& style, std::vector<plat::Ref<plat::GameObject>>& icons) {
  plat::GameObject* target = ScatterCoinTarget.get();
  for (auto& ref : icons) {
    plat::GameObject* icon = ref.get();
    if (!icon) continue;
    // Under the counter, local zero is the counter itself. Without a target the icons fall back to
    // the centre of the parent they popped from.
    if (target) icon->transform().SetParent(&target->transform(), true);
    const float delay = plat::Random::Range(0.0f, style.flyDelayMax);
    const float moveTime = plat::Random::Range(style.flyTimeMin, style.flyTimeMax);
    const float scaleTime = plat::Random::Range(style.flyTimeMin, style.flyTimeMax);
    plat::DoLocalMove(icon->transform(), {0, 0, 0}, moveTime).SetEase(plat::Ease::OutSine).SetDelay(delay);
    // Move and scale draw their times separately, so the scale can end first. In the style table
    // the times differ by at most 0.7 - 0.3 = 0.4 seconds, so the half-second delay before removal
    // lets the move finish.
    plat::DoScale(icon->transform(), Uniform(style.flyScale * kIconScaleUnit), scaleTime)
        .SetEase(plat::Ease::OutSine)
        .SetDelay(delay)
        .OnComplete([ref] {
          if (plat::GameObject* o = ref.get()) o->scene()->Destroy(o, 0.5f);
        });
  }
}

void M_Coin::CountUp(int hiddenId, int amount) {
  plat::Ref<M_Coin> self(this);
  // Held by shared pointer because the tween's callbacks outlive this call. At 50.7 of 200 coins,
  // Reveal shows 50 and 150 stay hidden.
  auto shown = std::make_shared<float>(0.0f);
  plat::Tweens()
      .To([shown] { return *shown; },
          [self, shown, hiddenId](float v) {
            *shown = v;
            if (!self) return;
            self->countUp_.Reveal(hiddenId, v);
            self->TotalCoinTextRefresh();
          },
          float(amount), kCountUpTime)
      .SetTarget(*this)
      .OnComplete([self, hiddenId] {
        if (!self) return;
        // Finishing removes the entry, so no remainder from truncation stays hidden.
        self->countUp_.Finish(hiddenId);
        self->TotalCoinTextRefresh();
      });
}

plat::Coroutine M_Coin::BurstIE(CoinBurstKind kind, int amount, int hiddenId) {
  // The reference stays valid across the waits because the table is static.
  const CoinBurstStyle& style = BurstStyle(kind);
  if (style.firstWait > 0) co_await plat::WaitForSeconds(style.firstWait);
  std::vector<plat::Ref<plat::GameObject>> icons;
  PopIcons(style, amount, icons);
  co_await plat::WaitForSeconds(style.waitAfterPop);
  FlyIcons(style, icons);
  // Starts together with the flight and depends on no icon, so the amount is revealed even when
  // none could be made.
  CountUp(hiddenId, amount);
}

plat::Coroutine M_Coin::CollectCoinScatterIE(int amount, int hiddenId) {
  const CoinBurstStyle& style = BurstStyle(CoinBurstKind::BarrierScatter);
  if (plat::Text* t = CollectCoinText.get()) {
    t->SetText("");
    t->gameObject()->SetActive(false);
  }
  if (plat::GameObject* pile = HitCoinAnimationTarget.get()) {
    for (plat::GameObject* c : pile->children()) c->scene()->Destroy(c);
  }
  // Kept in a member rather than a local, so StopScatter can destroy the icons while this
  // coroutine waits.
  scatterIcons_.clear();
  PopIcons(style, amount, scatterIcons_);
  M_Level* scattered = M_Level::I();
  // Remembered before the first wait, to be compared with the current level once the waits are
  // over.
  const plat::Ref<Level> levelOfScatter = scattered ? scattered->CurrentLevel : plat::Ref<Level>();
  co_await plat::WaitForSeconds(style.waitAfterPop);
  FlyIcons(style, scatterIcons_);
  scatterIcons_.clear();  // flying, they go on their own
  CountUp(hiddenId, amount);
  // Cleared after CountUp has taken over the id; from here StopScatter leaves the entry to the
  // tween.
  scatterHidden_ = 0;  // the count-up reveals it from here on
  // Longer than the one-second count-up and the longest icon flight, 0.5 delay plus 0.5 travel, so
  // the result screen comes after both.
  co_await plat::WaitForSeconds(1.5f);
  // The player may have gone on to the next level meanwhile: its screens are not this run's.
  M_Level* now = M_Level::I();
  if (!now || now->CurrentLevel.get() != levelOfScatter.get()) co_return;
  level_result::Show();
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  // The brake holds the car once the result is shown; a car without user input is left alone.
  if (UserInput* input = car ? car->GetComponent<UserInput>() : nullptr) input->SetHandBrake(true);
  scatterRunning_ = false;
}

void M_Coin::CollectCoinScatter() {
  // Cleared before paying, so that NewRun does not pay the same barrier again.
  scatterPending_ = false;
  PayWithBurst(CoinBurstKind::BarrierScatter, coinScatterCount_);
}

void M_Coin::AddCoinOfflineEarning_CarUpgrade(int timeDifference, const std::function<void()>& alsoWrite) {
  // The time counts in hours. A rate or time of 0 makes the amount 0, yet the payment still goes
  // through, so alsoWrite reaches the wallet call all the same.
  PayWithBurst(CoinBurstKind::OfflineEarningCarUpgrade, OfflineEarningCoins(CarUpgradeEarningRate(), timeDifference),
               alsoWrite);
}

void M_Coin::AddCoinOfflineEarning(int timeDifference, const std::function<void()>& alsoWrite) {
  PayWithBurst(CoinBurstKind::OfflineEarning, OfflineEarningCoins(EarningUpgradeRate(), timeDifference), alsoWrite);
}

void M_Coin::AddExtraCoinRV(int _coinCount) { AddExtraCoinRVIE(_coinCount); }
void M_Coin::AddExtraCoinRVIE(int _coinCount) { PayWithBurst(CoinBurstKind::ExtraCoinRV, _coinCount); }
// The argument is the coin amount itself, one coin per unit.
void M_Coin::AddCoinLevelEndingV2(int _meter) { PayWithBurst(CoinBurstKind::LevelEndingV2, _meter); }

// --- the best-barrier marker --------------------------------------------------------------------

void M_Coin::BestBarrierRefreshPosition() { StartCoroutine(BestBarrierRefreshPositionIE()); }

plat::Coroutine M_Coin::BestBarrierRefreshPositionIE() {
  co_await plat::WaitForSeconds(0.1f);
  plat::GameObject* best = BarrierBest.get();
  plat::GameObject* cont = BarrierCont.get();
  const int n = BestBarrierNumber();
  // A negative number means no record, and the marker stays off.
  if (n < 0 || !best || !cont) co_return;
  best->SetActive(true);
  // The stored number is a combo number (sibling index + 2): the marker stands on that barrier.
  const int index = n - 2;
  // Combo 2 is the first child, index 0. A number with no matching barrier in this level leaves
  // the marker where it was.
  if (index >= 0 && index < int(cont->children().size())) {
    plat::Transform& b = cont->children()[index]->transform();
    best->transform().SetPositionAndRotation(b.position(), b.rotation());
  }
}

void M_Coin::Fields(plat::FieldVisitor& f) {
  f("BarrierCont", BarrierCont);
  f("BarrierBest", BarrierBest);
  f("ScatterCoinTarget", ScatterCoinTarget);
  f("TotalCoinTexts", TotalCoinTexts);
  f("CollectCoinText", CollectCoinText);
  f("HitCoinAnimationTarget", HitCoinAnimationTarget);
  f("ComboTextTarget", ComboTextTarget);
  f("Scene_13_CoinTarget_AB_Shop", Scene_13_CoinTarget_AB_Shop);
  f("LevelEndCollectCoin", LevelEndCollectCoin);
}
