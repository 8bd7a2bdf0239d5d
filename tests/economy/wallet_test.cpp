/*
 * Checks the coin rules at their limits against the real preference store and log, both shared by
 * the whole process. The wallet tests write "TotalCoin" straight into the store, call the wallet,
 * then read the store or search the log for the outcome. The fixture therefore opens the in-memory
 * store and empties the log first. The count-up and offline-earning tests need neither and work on
 * plain values.
 */
#include "economy/wallet.h"

#include <gtest/gtest.h>

#include <climits>

#include "economy/coin_count_up.h"
#include "economy/earning_rates.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace {
class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Log::SetEcho(false);
    plat::Log::ClearEntries();
    store.Open(":memory:");
  }
  void TearDown() override { plat::Log::SetEcho(true); }
  plat::PrefStore& store = plat::PrefStore::Instance();
};

// Searches the whole log, so an entry left by an earlier step also matches; clear the log before
// the action under test.
bool Logged(const std::string& needle) {
  for (const auto& e : plat::Log::Entries()) {
    if (e.message.find(needle) != std::string::npos) return true;
  }
  return false;
}
}  // namespace

TEST_F(WalletTest, DamagedStoredTotalsReadAsASaneBalanceWithALogLine) {
  struct Case {
    int stored;
    int read;
  } cases[] = {{-5, 0}, {INT_MIN, 0}, {INT_MAX, wallet::kMaxTotalCoin}, {1234, 1234}};
  for (const Case& c : cases) {
    plat::Log::ClearEntries();
    store.SetInt("TotalCoin", c.stored);
    EXPECT_EQ(wallet::Total(), c.read) << c.stored;
    // The log line is expected exactly when the value was changed: 1234 must read back silently.
    EXPECT_EQ(Logged("\"TotalCoin\""), c.stored != c.read) << c.stored;
  }
}

TEST_F(WalletTest, PaymentsSaturateAndNeverGoNegative) {
  store.SetInt("TotalCoin", wallet::kMaxTotalCoin - 5);
  // A plain int sum would overflow here, so the limit has to hold before the addition wraps.
  EXPECT_EQ(wallet::Add(INT_MAX), wallet::kMaxTotalCoin);
  store.SetInt("TotalCoin", 30);
  EXPECT_EQ(wallet::Add(-100), 0);
  EXPECT_EQ(store.GetInt("TotalCoin"), 0);
}

TEST_F(WalletTest, SpendTakesTheCoinsAndItsOtherWritesTogetherOrNothing) {
  store.SetInt("TotalCoin", 150);
  EXPECT_TRUE(wallet::Spend(100, [&] { store.SetInt("UpgradeSpeed_LevelNumber", 1); }));
  EXPECT_EQ(store.GetInt("TotalCoin"), 50);
  EXPECT_EQ(store.GetInt("UpgradeSpeed_LevelNumber"), 1);

  // Only 50 coins are left, so the callback must not run and the level stays 1.
  EXPECT_FALSE(wallet::Spend(100, [&] { store.SetInt("UpgradeSpeed_LevelNumber", 2); }));
  EXPECT_EQ(store.GetInt("TotalCoin"), 50);
  EXPECT_EQ(store.GetInt("UpgradeSpeed_LevelNumber"), 1);

  EXPECT_FALSE(wallet::Spend(-10));
  EXPECT_EQ(store.GetInt("TotalCoin"), 50);
}

TEST(CoinCountUpTest, OverlappingPaymentsHideTheirUnshownParts) {
  CoinCountUp c;
  const int a = c.Hide(1000);
  const int b = c.Hide(-30);
  EXPECT_EQ(c.Hidden(), 970);
  c.Reveal(a, 499.9f);  // truncated toward zero
  c.Reveal(b, -10.5f);
  // 1000 - 499 leaves 501 and -30 + 10 leaves -20, so 481 stays hidden.
  EXPECT_EQ(c.Hidden(), 501 - 20);
  c.Reveal(a, 5000);  // never past the payment
  EXPECT_EQ(c.Hidden(), -20);
  c.Finish(b);
  EXPECT_EQ(c.Hidden(), 0);
  // Payment a hides nothing any more but still counts as running, because only b was finished.
  EXPECT_EQ(c.Running(), 1);
}

TEST(OfflineEarningTest, HoursTimesRateTruncatedAndBounded) {
  // 12.5 * 3 is 37.5, and the fraction is dropped.
  EXPECT_EQ(OfflineEarningCoins(12.5f, 3), 37);
  EXPECT_EQ(OfflineEarningCoins(10, 0), 0);
  EXPECT_EQ(OfflineEarningCoins(10, -4), 0);
  EXPECT_EQ(OfflineEarningCoins(-3, 4), 0);
  EXPECT_EQ(OfflineEarningCoins(1e9f, 1000000), wallet::kMaxTotalCoin);
}
