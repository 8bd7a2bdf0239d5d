#include "economy/earning_rates.h"

#include <cmath>

#include "economy/wallet.h"

float CarUpgradeEarningRate() { return 0; }
float EarningUpgradeRate() { return 0; }

int OfflineEarningCoins(float rate, int hours) {
  if (!(rate > 0) || hours <= 0) return 0;
  const double coins = std::trunc(double(rate) * double(hours));
  return coins >= wallet::kMaxTotalCoin ? wallet::kMaxTotalCoin : int(coins);
}
