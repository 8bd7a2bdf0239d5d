#pragma once
// The coin wallet: the stored total and the labels that show it, and every way coins arrive:
// road coins (each raises this run's multiplier), the end-road barrier line (pays the multiplier
// times the farthest barrier's combo number), knocked-over spectators (10 each), offline
// earnings, rewarded bonuses and level endings. Every arrival but the spectators' is shown by
// the coin burst. Payments are stored the moment they are granted; the burst animates only what
// the labels show, so a kill during it loses or doubles nothing.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "economy/coin_burst.h"
#include "economy/coin_count_up.h"
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/tween/tween.h"

namespace plat {
class Text;
}

class M_Coin : public plat::Component, public ManagerSlot<M_Coin> {
  PLAT_COMPONENT(M_Coin)
 public:
  static constexpr int kRagdollHitCoins = 10;

  plat::Ref<plat::GameObject> BarrierCont;
  plat::Ref<plat::GameObject> BarrierBest;
  plat::Ref<plat::GameObject> ScatterCoinTarget;
  std::vector<plat::Ref<plat::Text>> TotalCoinTexts;
  plat::Ref<plat::Text> CollectCoinText;
  plat::Ref<plat::GameObject> HitCoinAnimationTarget;
  plat::Ref<plat::GameObject> ComboTextTarget;
  plat::Ref<plat::GameObject> Scene_13_CoinTarget_AB_Shop;
  int PreviousTotalCoin = 0;
  int LevelEndCollectCoin = 1;

  // The stored total. Writing keeps the old value in PreviousTotalCoin; it does not refresh the
  // labels (callers call TotalCoinTextRefresh).
  int TotalCoin() const;
  void SetTotalCoin(int value);
  int BestBarrierNumber() const;
  void SetBestBarrierNumber(int value);
  // What the labels show: the stored total less what bursts have not counted up yet.
  int DisplayedTotalCoin() const;
  int CoinScatterCount() const { return coinScatterCount_; }
  int RoadCoinsPicked() const { return roadCoinsPicked_; }
  // What the end-road barriers of this run have earned and not been paid yet: the payout comes
  // when the end-road run is over, or at the next level's start if the player moves on first.
  int BarrierPayoutOwed() const { return scatterPending_ ? coinScatterCount_ : 0; }

  void TotalCoinTextRefresh();
  void LevelEndCollectCoinReset();
  // A level starts: the multiplier, the barrier payout and the run's pick-ups start over.
  void NewRun();
  void HitCoin(plat::GameObject& coin);
  void HitComboBarrier(int _comboNumber);
  void AddCoinRagdollHit(plat::GameObject& other);
  void CollectCoinScatter();
  // Offline earnings for whole hours away; `alsoWrite` is stored in the same transaction as the
  // payment (the moved "LastOpenDate"), so a kill cannot pay the same hours twice.
  void AddCoinOfflineEarning_CarUpgrade(int timeDifference, const std::function<void()>& alsoWrite = {});
  void AddCoinOfflineEarning(int timeDifference, const std::function<void()>& alsoWrite = {});
  void AddExtraCoinRV(int _coinCount);
  void AddCoinLevelEndingV2(int _meter);
  void BestBarrierRefreshPosition();

  // The timed sequences, each paying its amount first (stored at once) and then animating it.
  void AddExtraCoinRVIE(int _coinCount);

  // The recent payments of this run, for the state dump: where each came from and how much (the
  // last plat::kKeptRecords; DroppedPayouts() counts the older ones let go).
  struct Payout {
    std::string source;
    int amount;
  };
  const std::vector<Payout>& Payouts() const { return payouts_; }
  size_t DroppedPayouts() const { return droppedPayouts_; }
  int BurstsRunning() const { return countUp_.Running(); }

  void Awake() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  // Stores the amount in the wallet now (with `alsoWrite` in the same transaction), hides it
  // from the labels and starts the burst that reveals it.
  void PayWithBurst(CoinBurstKind kind, int amount, const std::function<void()>& alsoWrite = {});
  plat::Coroutine BurstIE(CoinBurstKind kind, int amount, int hiddenId);
  plat::Coroutine CollectCoinScatterIE(int amount, int hiddenId);
  plat::Coroutine BestBarrierRefreshPositionIE();
  void PopIcons(const CoinBurstStyle& style, int amount, std::vector<plat::Ref<plat::GameObject>>& icons);
  void FlyIcons(const CoinBurstStyle& style, std::vector<plat::Ref<plat::GameObject>>& icons);
  void CountUp(int hiddenId, int amount);
  plat::GameObject* IconParent(const CoinBurstStyle& style) const;
  void PunchCollectCoinText();
  void StopScatter();
  void Record(const char* source, int amount);

  int coinScatterCount_ = 0;
  bool scatterPending_ = false;  // barriers were broken and their payout not made yet
  plat::CoroutineHandle scatter_;
  bool scatterRunning_ = false;
  // The running scatter's icons between popping and flying: a scatter stopped in between takes
  // them away, or they would stay on the counter screen for the rest of the game.
  std::vector<plat::Ref<plat::GameObject>> scatterIcons_;
  int scatterHidden_ = 0;        // the running scatter's payment, until its count-up starts
  int roadCoinsPicked_ = 0;
  CoinCountUp countUp_;
  plat::Tween CollectCoinTextTween;
  std::vector<Payout> payouts_;
  size_t droppedPayouts_ = 0;
};
