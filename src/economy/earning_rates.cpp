/*
 * Reads the hourly rates from the two upgrade panels and turns a rate and hours into whole coins.
 */
#include "economy/earning_rates.h"

#include <cmath>

#include "economy/m_upgrade.h"
#include "economy/m_upgrade2.h"
#include "economy/wallet.h"

float CarUpgradeEarningRate() {
  M_Upgrade2* m = M_Upgrade2::I();
  return m ? m->OfflineEarnRate() : 0.0f;
}
float EarningUpgradeRate() {
  M_Upgrade* m = M_Upgrade::I();
  return m ? m->GetEarningValue() : 0.0f;
}

int OfflineEarningCoins(float rate, int hours) {
  // Written as a negation so that a NaN rate also yields 0.
  if (!(rate > 0) || hours <= 0) return 0;
  // 2.5 coins over 3 hours gives 7.
  const double coins = std::trunc(double(rate) * double(hours));
  return coins >= wallet::kMaxTotalCoin ? wallet::kMaxTotalCoin : int(coins);
}
