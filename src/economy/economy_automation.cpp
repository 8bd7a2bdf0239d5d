// What scripts and state dumps see of the economy: the wallet as stored and as shown, this run's
// multiplier and barrier payout, and every payment made.
#include <csignal>

#include "economy/m_coin.h"
#include "economy/m_siluet.h"
#include "platform/core/handlers.h"
#include "platform/services/automation.h"

namespace {
nlohmann::json CoinSection() {
  M_Coin* coin = M_Coin::I();
  if (!coin) return nullptr;
  nlohmann::json payouts = nlohmann::json::array();
  for (const auto& p : coin->Payouts()) payouts.push_back({{"source", p.source}, {"amount", p.amount}});
  return {
      {"total_coin", coin->TotalCoin()},
      {"displayed_total_coin", coin->DisplayedTotalCoin()},
      {"previous_total_coin", coin->PreviousTotalCoin},
      {"level_end_collect_coin", coin->LevelEndCollectCoin},
      {"road_coins_picked", coin->RoadCoinsPicked()},
      {"coin_scatter_count", coin->CoinScatterCount()},
      {"best_barrier_number", coin->BestBarrierNumber()},
      {"count_ups_running", coin->BurstsRunning()},
      {"payouts", payouts},
  };
}

nlohmann::json CollectionSection() {
  M_Siluet* s = M_Siluet::I();
  if (!s) return nullptr;
  return {
      {"opening_order", s->UsableOpeningOrder()},
      {"shown_silhouette", s->ShownSilhouette()},
      {"fill", s->ShownFill()},
      {"end_fill", s->EndFillAmount},
      {"offer_delta", s->OfferDelta()},
      {"animating", s->IsAnimating()},
  };
}

nlohmann::json EconomySection() { return {{"coins", CoinSection()}, {"collection", CollectionSection()}}; }

const bool kRegistered = [] {
  plat::Automation::SetDumpSection("economy", EconomySection);
  // Every burst has finished counting up: the labels show the stored total.
  plat::Automation::SetCondition("coins_settled", [](std::string_view) {
    M_Coin* coin = M_Coin::I();
    return coin && coin->BurstsRunning() == 0;
  });
  // Test aid: the process dies on the spot, as when the phone's system kills the game, so
  // scenarios can check what a kill at an exact moment leaves in the store.
  plat::HandlerRegistry::Register("Debug.Kill", [](const plat::HandlerCall&) { std::raise(SIGKILL); });
  return true;
}();
}  // namespace
