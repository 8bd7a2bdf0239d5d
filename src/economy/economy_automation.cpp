// What scripts and state dumps see of the economy: the wallet as stored and as shown, this run's
// multiplier and barrier payout, and every payment made.
#include <csignal>

#include "damage/vehicle_damage_controller.h"
#include "economy/m_coin.h"
#include "flow/m_level.h"
#include "economy/m_siluet.h"
#include "economy/m_upgrade.h"
#include "economy/m_upgrade2.h"
#include "platform/services/prefs_store.h"
#include "platform/core/handlers.h"
#include "platform/services/automation.h"

namespace {
// Gives JSON null while no coin manager exists, so a script can tell a missing manager from an
// empty wallet. During a count-up displayed_total_coin differs from total_coin by the hidden part.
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
      {"barrier_payout_owed", coin->BarrierPayoutOwed()},
      {"best_barrier_number", coin->BestBarrierNumber()},
      {"count_ups_running", coin->BurstsRunning()},
      {"payouts", payouts},
      {"payouts_dropped", coin->DroppedPayouts()},
  };
}

// The fill is what the bar shows at the moment of the dump, so it can still change while animating
// is true.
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

// The flag perCar chooses which level and key are read: the car's own for durability and speed,
// the earning one for offline earnings. A button that is not set becomes null.
nlohmann::json ButtonSection(const Upgrade2Button* b, bool perCar) {
  if (!b) return nullptr;
  // Price and parameter are both looked up at this one level, so the three values in the dump
  // belong together.
  const int level = perCar ? b->CarLevelNumber() : b->EarningLevelNumber();
  const plat::GameObject* rv = b->BottomCont_RV.get();
  const plat::GameObject* price = b->BottomCont_Price.get();
  // Video is tested first and wins if both footers are active; "none" means that neither is set
  // and active.
  const char* footer = rv && rv->activeSelf() ? "video" : price && price->activeSelf() ? "price" : "none";
  return {{"key", perCar ? b->CarLevelKey() : b->EarningLevelKey()},
          {"level", level},
          {"max_level", b->MaxLevel()},
          {"price", b->PriceAt(level)},
          {"parameter", b->ParameterAt(level)},
          {"footer", footer},
          {"force_rv", b->ForceRV}};
}

// Starts from an empty object, so the keys of a missing panel are left out, while a missing button
// inside a present panel is written as null.
nlohmann::json UpgradeSection() {
  nlohmann::json out = nlohmann::json::object();
  if (M_Upgrade2* m = M_Upgrade2::I()) {
    out["durability"] = ButtonSection(m->UpgradeDurability.get(), true);
    out["speed"] = ButtonSection(m->UpgradeSpeed.get(), true);
    out["offline_earn"] = ButtonSection(m->UpgradeOfflineEarn.get(), false);
    out["panel_active"] = m->IsPanelActive();
    out["speed_push"] = m->SpeedParameter();
  }
  // The damage factor is read from the current car's component rather than from the panel, which
  // shows whether an upgrade has reached the car.
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  auto* damage = car ? car->GetComponent<VehicleDamageController>() : nullptr;
  // This key is written in either case, with null when there is no level manager, car or damage
  // component.
  out["car_damage_factor"] = damage ? nlohmann::json(damage->DamageFactor) : nlohmann::json(nullptr);
  if (M_Upgrade* u = M_Upgrade::I()) {
    out["nitro_level"] = u->NitroLevel();
    out["nitro_value"] = u->GetNitroValue();
    out["earning_level"] = u->EarningLevel();
    out["time_difference"] = u->TimeDifference;
  }
  return out;
}

nlohmann::json EconomySection() {
  return {{"coins", CoinSection()}, {"collection", CollectionSection()}, {"upgrades", UpgradeSection()}};
}

// Runs during static initialisation, so the dump section, condition and handler are registered
// without a call from elsewhere.
const bool kRegistered = [] {
  plat::Automation::SetDumpSection("economy", EconomySection);
  // Every burst has finished counting up: the labels show the stored total.
  plat::Automation::SetCondition("coins_settled", [](std::string_view) {
    // Without a coin manager the condition is false, so a script waiting for it goes on waiting
    // until one exists.
    M_Coin* coin = M_Coin::I();
    return coin && coin->BurstsRunning() == 0;
  });
  // Test aid: the process dies on the spot, as when the phone's system kills the game, so
  // scenarios can check what a kill at an exact moment leaves in the store.
  plat::HandlerRegistry::Register("Debug.Kill", [](const plat::HandlerCall&) { std::raise(SIGKILL); });
  return true;
}();
}  // namespace
