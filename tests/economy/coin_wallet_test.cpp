// The coin manager on a small scene: pick-ups and the multiplier, barrier payouts, spectators and
// the bursts, with what the labels show while coins count up.
#include "economy_fixture.h"
#include "platform/core/bounded_history.h"

TEST_F(EconomyTest, AFreshRecordShowsZeroAndStoresTheKey) {
  M_Coin* coin = MakeCoin();
  EXPECT_EQ(totalA->text(), "0");
  EXPECT_EQ(totalB->text(), "0");
  EXPECT_TRUE(plat::PrefStore::Instance().HasKey("TotalCoin"));
  // -1 stands for no barrier hit yet.
  EXPECT_EQ(coin->BestBarrierNumber(), -1);
}

TEST_F(EconomyTest, ADamagedTotalIsRepairedInTheStoreAtStart) {
  // Planted before MakeCoin, because the repair happens as the manager starts.
  plat::PrefStore::Instance().SetInt("TotalCoin", -400);
  MakeCoin();
  // The default of -1 tells a repaired zero from a missing key.
  EXPECT_EQ(Stored("TotalCoin", -1), 0);
  EXPECT_EQ(totalA->text(), "0");
}

// The multiplier starts at 1 and each road coin adds one, so three coins make 4 and barrier 5 pays
// 5 * 4 = 20.
TEST_F(EconomyTest, RoadCoinsRaiseTheMultiplierAndTheFarthestBarrierPays) {
  M_Coin* coin = MakeCoin();
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    coin->HitCoin(*Object("Coin_" + std::to_string(i)));
    // The last child is the coin just taken; counted twice, the first one would show 3 instead of
    // 2.
    coin->HitCoin(*coin->HitCoinAnimationTarget->children().back());  // a second touch: ignored
    Seconds(0.55f);
    shown.push_back(collect->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(coin->HitCoinAnimationTarget->children().size(), 1u) << "one coin stays as the pile";

  coin->HitComboBarrier(5);
  EXPECT_EQ(collect->text(), "20");
  coin->CollectCoinScatter();
  EXPECT_EQ(Stored("TotalCoin"), 20) << "stored the moment it is paid";
  EXPECT_EQ(totalA->text(), "0") << "the labels count up after the pop";
  // The pop takes 0.5 s and the count-up 1 s; 0.05 s is spare.
  Seconds(0.5f + 1.05f);
  EXPECT_EQ(totalA->text(), "20");
  EXPECT_EQ(coin->HitCoinAnimationTarget->children().size(), 0u);
}

// A later barrier replaces the payout: with a multiplier of 5 the hits give 10, 15 and 20, not a
// sum of 45. NewRun puts the multiplier back to 1, so barrier 2 then gives 2.
TEST_F(EconomyTest, LaterBarriersOverwriteThePayoutAndTheBestOnlyGrows) {
  M_Coin* coin = MakeCoin();
  coin->LevelEndCollectCoin = 5;
  for (int combo : {2, 3, 4}) coin->HitComboBarrier(combo);
  EXPECT_EQ(coin->CoinScatterCount(), 20);
  EXPECT_EQ(coin->BestBarrierNumber(), 4);
  coin->NewRun();
  coin->HitComboBarrier(2);
  EXPECT_EQ(coin->CoinScatterCount(), 2);
  EXPECT_EQ(coin->BestBarrierNumber(), 4);
}

// The payout is 50 * 5 = 250 while the icons stop at 80, so the amount paid must not be derived
// from the icon count.
TEST_F(EconomyTest, ABigPayoutShowsCappedIconsAndPaysInFull) {
  M_Coin* coin = MakeCoin();
  coin->LevelEndCollectCoin = 50;
  coin->HitComboBarrier(5);
  coin->CollectCoinScatter();
  Frames(2);
  EXPECT_EQ(IconsUnder(iconParent), 80);
  Seconds(3);
  EXPECT_EQ(Stored("TotalCoin"), 250);
  EXPECT_EQ(totalA->text(), "250");
  EXPECT_EQ(IconsUnder(coin->ScatterCoinTarget.get()), 0) << "icons are gone after the flight";
}

// The store holds 5 + 10 = 15 at once; the label still reads 5 after 1.1 s and changes by 1.2 s.
TEST_F(EconomyTest, ASpectatorPaysTenAndTheLabelsShowItWhenTheCoinLands) {
  plat::PrefStore::Instance().SetInt("TotalCoin", 5);
  M_Coin* coin = MakeCoin();
  coin->AddCoinRagdollHit(*Object("Character"));
  EXPECT_EQ(Stored("TotalCoin"), 15);
  Seconds(1.1f);
  EXPECT_EQ(totalA->text(), "5");
  Seconds(0.1f);
  EXPECT_EQ(totalA->text(), "15");
  Seconds(0.5f);
  EXPECT_EQ(IconsUnder(coin->Scene_13_CoinTarget_AB_Shop.get()), 0) << "the coin goes once it has landed";
}

TEST_F(EconomyTest, ASpectatorsCoinGoesAlsoWhenItsScreenIsHiddenInFlight) {
  M_Coin* coin = MakeCoin();
  coin->AddCoinRagdollHit(*Object("Character"));
  Seconds(0.1f);
  // The coin's target hangs under this screen, so both are hidden in mid-flight; a coin left
  // behind would turn up when the screen is shown again.
  iconParent->SetActive(false);
  Seconds(2);
  iconParent->SetActive(true);
  Seconds(2);
  EXPECT_EQ(IconsUnder(coin->Scene_13_CoinTarget_AB_Shop.get()), 0);
}

// The label holds 100 during the pop and ends at 100 + 0 - 40 = 60; both payments are recorded
// although neither makes an icon.
TEST_F(EconomyTest, ZeroAndNegativeAmountsMakeNoIconsAndCountByTheirAmount) {
  plat::PrefStore::Instance().SetInt("TotalCoin", 100);
  M_Coin* coin = MakeCoin();
  coin->AddCoinLevelEndingV2(0);
  coin->AddCoinLevelEndingV2(-40);
  Frames(2);
  EXPECT_EQ(IconsUnder(iconParent), 0);
  EXPECT_EQ(totalA->text(), "100");
  Seconds(2);
  EXPECT_EQ(totalA->text(), "60");
  EXPECT_EQ(coin->Payouts().size(), 2u);
}

// A long session keeps the recent payments for the dump and counts the rest: memory stays flat.
TEST_F(EconomyTest, ALongSessionKeepsTheRecentPaymentsAndCountsTheOlderOnes) {
  M_Coin* coin = MakeCoin();
  // Each amount equals its index, so five payments over the limit drop the amounts 0 to 4.
  const int payments = int(plat::kKeptRecords) + 5;
  for (int i = 0; i < payments; ++i) coin->AddCoinLevelEndingV2(i);
  ASSERT_EQ(coin->Payouts().size(), plat::kKeptRecords);
  EXPECT_EQ(coin->DroppedPayouts(), 5u);
  EXPECT_EQ(coin->Payouts().front().amount, 5) << "the oldest ones go";
  EXPECT_EQ(coin->Payouts().back().amount, payments - 1);
}

TEST_F(EconomyTest, OverlappingBurstsEndOnTheStoredTotal) {
  M_Coin* coin = MakeCoin();
  coin->AddExtraCoinRVIE(1000);
  Seconds(0.7f);
  coin->AddCoinLevelEndingV2(300);
  Seconds(0.3f);
  // At 1.0 s the first burst is about halfway through its count-up and the second, 0.3 s old, is
  // still popping.
  const int midway = std::stoi(totalA->text());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1300);
  Seconds(2);
  EXPECT_EQ(totalA->text(), "1300");
  EXPECT_EQ(coin->DisplayedTotalCoin(), coin->TotalCoin());
}

// NewRun pays a payout that no scatter has collected, here 2 * 3 = 6, and the next NewRun finds
// nothing left. The scatter then pays 4 * 5 = 20, which gives 26.
TEST_F(EconomyTest, ABarrierPayoutIsPaidOnceEvenWhenThePlayerMovesOnBeforeIt) {
  M_Coin* coin = MakeCoin();
  coin->LevelEndCollectCoin = 2;
  coin->HitComboBarrier(3);
  coin->NewRun();  // the next level started before the end-road run was over
  EXPECT_EQ(Stored("TotalCoin"), 6);
  coin->NewRun();
  EXPECT_EQ(Stored("TotalCoin"), 6) << "paid once";

  coin->LevelEndCollectCoin = 4;
  coin->HitComboBarrier(5);
  coin->CollectCoinScatter();
  Seconds(3);
  coin->NewRun();
  EXPECT_EQ(Stored("TotalCoin"), 26) << "paid by the scatter, not again at the next level";
  EXPECT_EQ(coin->Payouts().size(), 2u);
}

// NewRun stops the burst and sets the label to the stored 3 * 4 = 12 at once. The 3 s that follow
// would bring out a late step that pays or counts again.
TEST_F(EconomyTest, ANewLevelStopsARunningScatterButKeepsAndShowsItsCoins) {
  M_Coin* coin = MakeCoin();
  coin->LevelEndCollectCoin = 3;
  coin->HitComboBarrier(4);
  coin->CollectCoinScatter();
  Seconds(0.2f);  // still popping: the count-up has not begun
  coin->NewRun();
  EXPECT_EQ(Stored("TotalCoin"), 12);
  EXPECT_EQ(totalA->text(), "12");
  EXPECT_EQ(coin->BurstsRunning(), 0);
  Seconds(3);
  EXPECT_EQ(Stored("TotalCoin"), 12) << "neither paid again nor lost";
  EXPECT_EQ(IconsUnder(iconParent), 0) << "the icons it had popped go with it";
}
