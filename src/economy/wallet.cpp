/*
 * Reads and writes one stored coin total, keeping it within its bounds. Add and Spend read the
 * total, change it and run the caller's extra writes inside one store transaction, so the balance
 * they test is the one they replace.
 */
#include "economy/wallet.h"

#include <algorithm>
#include <string>

#include "flow/player_record.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace wallet {
namespace {
plat::PrefStore& Store() { return plat::PrefStore::Instance(); }

int Clamped(long long value) { return int(std::clamp<long long>(value, 0, kMaxTotalCoin)); }
}  // namespace

int Total() {
  const int stored = Store().GetInt(record::kTotalCoin, 0);
  if (stored >= 0 && stored <= kMaxTotalCoin) return stored;
  const int repaired = Clamped(stored);
  plat::Log::Warning("M_Coin", "Stored \"TotalCoin\" " + std::to_string(stored) + " is out of range; using " +
                                   std::to_string(repaired));
  return repaired;
}

void SetTotal(int value) { Store().SetInt(record::kTotalCoin, Clamped(value)); }

int Add(int amount, const std::function<void()>& alsoWrite) {
  int total = 0;
  Store().Atomically([&] {
    // Widened before the addition, so even an amount near the int limit cannot overflow. A total
    // of 999,999,990 plus 50 is stored as 1,000,000,000.
    total = Clamped((long long)Total() + amount);
    Store().SetInt(record::kTotalCoin, total);
    if (alsoWrite) alsoWrite();
  });
  return total;
}

bool Spend(int price, const std::function<void()>& alsoWrite) {
  if (price < 0) {
    plat::Log::Warning("M_Coin", "A negative price " + std::to_string(price) + " is not charged");
    return false;
  }
  bool paid = false;
  Store().Atomically([&] {
    const int total = Total();
    // Leaves only the lambda, with paid still false and alsoWrite not run. A price equal to the
    // total passes and leaves 0.
    if (total < price) return;
    Store().SetInt(record::kTotalCoin, total - price);
    if (alsoWrite) alsoWrite();
    paid = true;
  });
  return paid;
}

}  // namespace wallet
