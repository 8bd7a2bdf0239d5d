// A fresh record played through the game: the bot drives several levels, road coins raise the
// barrier payouts, the collection opens the second car and it is driven; hours later the game
// pays offline earnings, an upgrade is bought and is still there after a restart.
#include <numeric>

#include "../flow/flow_fixture.h"

using flowtest::FlowScenario;
using flowtest::Json;

TEST_F(FlowScenario, AFreshRecordEarnsOpensTheSecondCarAndKeepsWhatItBought) {
  // A seed on which the bot wins its first four levels: what is checked is what won levels earn,
  // and on other seeds a press may wreck the car once on the way (the bot fails some levels).
  auto played = Plimtor("--seed 2 --now 2026-12-23T08:00:00 --autoplay --levels 4 --dump-state " + Path("played.json"));
  ASSERT_EQ(played.exitCode, 0) << played.output;
  Json d = Dump("played.json");
  const Json& coins = d["economy"]["coins"];
  int paid = 0, multiplied = 0;
  for (const Json& p : coins["payouts"]) {
    EXPECT_EQ(p["source"], "barriers");
    paid += p["amount"].get<int>();
    // The barrier line has 10 barriers (combo numbers 2 ... 11): more can only come from road coins.
    multiplied += p["amount"].get<int>() > 11;
  }
  EXPECT_GE(coins["payouts"].size(), 3u);
  EXPECT_GT(multiplied, 0) << "road coins multiplied a barrier payout";
  EXPECT_EQ(d["prefs"]["TotalCoin"], paid);
  EXPECT_EQ(d["prefs"]["LevelNumber"], 4);
  EXPECT_EQ(d["prefs"]["LevelTeypeNumber_1"], 1) << "a level was completed with the second car";

  // Five hours later: offline earnings at 10 an hour, then a durability upgrade.
  const int afterOffline = paid + 50;
  const int topUp = std::max(0, 150 - afterOffline);
  auto later = Run({Until("level_ready"), Until("coins_settled"), Wait(2.5), DumpStep("later.json"),
                    {{"set_prefs", {{"TotalCoin", afterOffline + topUp}}}}, Call("M_Upgrade2.UpgradeRefresh"),
                    {{"click", "UpgradeDurability"}}, Wait(0.1), DumpStep("bought.json")},
                   {{"rewarded_available", false}}, "--now 2026-12-23T13:10:00");
  ASSERT_EQ(later.exitCode, 0) << later.output;
  Json l = Dump("later.json");
  EXPECT_EQ(l["prefs"]["TotalCoin"], afterOffline);
  EXPECT_EQ(l["texts"]["TotalCoinText"], std::to_string(afterOffline));
  Json bought = Dump("bought.json");
  const std::string key = bought["economy"]["upgrades"]["durability"]["key"];
  EXPECT_EQ(bought["prefs"][key], 1);
  EXPECT_EQ(bought["prefs"]["TotalCoin"], afterOffline + topUp - 150);

  auto restart = Run({Until("level_ready"), DumpStep("restart.json")}, {{"rewarded_available", false}},
                     "--now 2026-12-23T13:20:00");
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  Json r = Dump("restart.json");
  EXPECT_EQ(r["economy"]["upgrades"]["durability"]["key"], key);
  EXPECT_EQ(r["economy"]["upgrades"]["durability"]["level"], 1);
  EXPECT_EQ(r["prefs"]["TotalCoin"], afterOffline + topUp - 150);
}
