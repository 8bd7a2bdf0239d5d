// The between-levels upgrade panel and the offline earnings, driven through the game.
#include "../flow/flow_fixture.h"

namespace {
using flowtest::FlowScenario;
using flowtest::Json;

Json Prefs(Json values) { return {{"set_prefs", values}}; }
Json Click(const std::string& name) { return {{"click", name}}; }
Json Upgrades(const Json& d) { return d["economy"]["upgrades"]; }

// The needle must lie within a single log entry; entries are searched one by one in serialized
// form.
bool Logged(const Json& d, const std::string& needle) {
  for (const auto& line : d["log"]) {
    if (line.dump().find(needle) != std::string::npos) return true;
  }
  return false;
}
}  // namespace

// 200 coins less the price of 150 leave 50. The process is killed right after the purchase, so the
// restart finds the level and the coins only if both were stored at once.
TEST_F(FlowScenario, ACoinPurchaseRaisesTheLevelThenAsksForAVideoAndIsKeptAcrossARestart) {
  // set_prefs changes the store behind the panel's back, so UpgradeRefresh is called before its
  // prices and footers are read.
  auto r = Run({Until("level_ready"), Prefs({{"TotalCoin", 200}}), Call("M_Upgrade2.UpgradeRefresh"),
                DumpStep("before.json"), Click("UpgradeSpeed"), Wait(0.1), DumpStep("after.json"), Call("Debug.Kill")},
               {{"rewarded_available", true}, {"rewarded_result", "closed"}});
  // Debug.Kill ends the process, so a clean exit would mean the script stopped short of it.
  EXPECT_NE(r.exitCode, 0);
  Json before = Upgrades(Dump("before.json"));
  EXPECT_EQ(before["speed"]["footer"], "price");
  EXPECT_EQ(before["speed"]["price"], 150);
  Json after = Dump("after.json");
  EXPECT_EQ(after["prefs"]["TotalCoin"], 50);
  EXPECT_EQ(after["prefs"]["0_UpgradeSpeed_LevelNumber"], 1);
  EXPECT_EQ(Upgrades(after)["speed"]["footer"], "video") << "after a coin purchase the button asks for a video";
  // The 50 coins left do not cover another upgrade, and a video is available, so this footer
  // changes although nothing was bought here.
  EXPECT_EQ(Upgrades(after)["durability"]["footer"], "video") << "too poor for the next one";
  EXPECT_FLOAT_EQ(Upgrades(after)["speed_push"].get<float>(), 0.6f);

  auto again = Run({Until("level_ready"), DumpStep("restart.json")}, {{"rewarded_available", false}});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  Json restart = Dump("restart.json");
  EXPECT_EQ(restart["prefs"]["TotalCoin"], 50);
  EXPECT_EQ(Upgrades(restart)["speed"]["level"], 1);
  // The request lives in memory only. No video is available in this run either, so the footer has
  // nothing to offer but the price.
  EXPECT_EQ(Upgrades(restart)["speed"]["footer"], "price") << "a restart forgets the video request";
  EXPECT_EQ(restart["texts"]["TotalCoinText"], "50");
}

// 100 coins are short of the price and no video can stand in, so the coins, the level and the
// footer must all stay as they were.
TEST_F(FlowScenario, WithoutCoinsOrAVideoAClickChangesNothingButWarns) {
  auto r = Run({Until("level_ready"), Prefs({{"TotalCoin", 100}}), Call("M_Upgrade2.UpgradeRefresh"),
                Click("UpgradeDurability"), Wait(0.1), DumpStep("d.json")},
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["prefs"]["TotalCoin"], 100);
  EXPECT_EQ(Upgrades(d)["durability"]["level"], 0);
  EXPECT_EQ(Upgrades(d)["durability"]["footer"], "price");
}

// The record starts without coins and stays at 0, so the level can only have come from the video.
// It raises the hourly earning from 10 to 15.
TEST_F(FlowScenario, AWatchedVideoBuysTheLevelWithoutCoins) {
  auto r = Run({Until("level_ready"), Click("UpgradeOfflineEarn"), Wait(0.1), DumpStep("d.json")},
               {{"rewarded_available", true}, {"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["prefs"]["TotalCoin"], 0);
  EXPECT_EQ(d["prefs"]["UpgradeOfflineEarn_LevelNumber"], 1);
  EXPECT_FLOAT_EQ(Upgrades(d)["offline_earn"]["parameter"].get<float>(), 15);
}

// The damage factor is compared at three moments: before the purchase, after it with the same car,
// and after a retry has made a new one. Only the last is multiplied by 0.9.
TEST_F(FlowScenario, DurabilityFromLevelZeroLeavesThisCarAndToughensTheNext) {
  auto r = Run({Until("level_ready"), DumpStep("a.json"), Prefs({{"TotalCoin", 500}}), Call("M_Upgrade2.UpgradeRefresh"),
                Click("UpgradeDurability"), Wait(0.1), DumpStep("b.json"), Call("M_Game.GameRetry"), Until("level_ready"),
                Wait(0.2), DumpStep("c.json")},
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const float base = Upgrades(Dump("a.json"))["car_damage_factor"].get<float>();
  EXPECT_FLOAT_EQ(Upgrades(Dump("b.json"))["car_damage_factor"].get<float>(), base);
  EXPECT_FLOAT_EQ(Upgrades(Dump("c.json"))["car_damage_factor"].get<float>(), base * 0.9f);
}

// Car keys begin with the number of the car type, so with type 1 the 3 stored under 0_ is not read
// and speed stands at 0. The offline key has no such prefix and keeps its 2 with either car.
TEST_F(FlowScenario, CarUpgradesArePerCarAndEarningsPerPlayer) {
  auto r = Run({Prefs({{"LevelNumber", 3}, {"CurrentlevelType", 1}, {"0_UpgradeSpeed_LevelNumber", 3},
                       {"UpgradeOfflineEarn_LevelNumber", 2}}),
                Until("level_ready"), DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["car"]["name"], "Car_01");
  EXPECT_EQ(Upgrades(d)["speed"]["key"], "1_UpgradeSpeed_LevelNumber");
  EXPECT_EQ(Upgrades(d)["speed"]["level"], 0);
  EXPECT_EQ(Upgrades(d)["offline_earn"]["level"], 2);
}

TEST_F(FlowScenario, StoredLevelsOutsideTheTablesAreReadAsTheNearestLevel) {
  // The stored levels are set before level_ready, so the game starts with them and has to correct
  // them itself: 99 becomes 8, -5 becomes 0 and the nitro level of 40 becomes 5.
  auto r = Run({Prefs({{"0_UpgradeSpeed_LevelNumber", 99}, {"0_UpgradeDurability_LevelNumber", -5}, {"NitroLevel", 40}}),
                Until("level_ready"), Prefs({{"TotalCoin", 100000}}), Call("M_Upgrade2.UpgradeRefresh"),
                Click("UpgradeSpeed"), DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(Upgrades(d)["speed"]["level"], 8);
  EXPECT_EQ(Upgrades(d)["speed"]["footer"], "none") << "at the maximum";
  // With 100000 coins the click cannot fail for lack of money, so only the maximum level stops it.
  EXPECT_EQ(d["prefs"]["TotalCoin"], 100000) << "a click at the maximum buys nothing";
  EXPECT_EQ(Upgrades(d)["durability"]["level"], 0);
  EXPECT_EQ(Upgrades(d)["nitro_level"], 5);
  EXPECT_FLOAT_EQ(Upgrades(d)["nitro_value"].get<float>(), 3.5f);
  EXPECT_TRUE(Logged(d, "0_UpgradeSpeed_LevelNumber"));
}

// Offline earnings count whole hours from the last payout on the game clock (--now here).
TEST_F(FlowScenario, OfflineEarningsPayWholeHoursSinceTheLastPayout) {
  // Runs within one test share the stored record, so each start sees the date and the coins the
  // one before it left. The dump waits until coins are settled, so labels can be compared too.
  auto runAt = [&](const std::string& now, const std::string& dump) {
    auto r = Run({Until("level_ready"), Until("coins_settled"), Wait(2.5), DumpStep(dump)}, nullptr, "--now " + now);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Dump(dump);
  };
  Json first = runAt("2026-12-23T08:00:00", "1.json");
  EXPECT_EQ(first["prefs"]["TotalCoin"], 0);
  const auto firstDate = first["prefs"]["LastOpenDate"];
  // stoll throws on text that is not a number, so this also checks that a readable date was
  // stored.
  EXPECT_LT(std::stoll(firstDate.get<std::string>()), 0) << "stored with the local-time mark";

  Json later = runAt("2026-12-23T13:50:00", "2.json");  // 5 h 50 min: 5 hours at 10 an hour
  EXPECT_EQ(later["prefs"]["TotalCoin"], 50);
  EXPECT_EQ(later["texts"]["TotalCoinText"], "50");
  EXPECT_EQ(later["economy"]["coins"]["payouts"][0]["source"], "offline_earning");
  // The payout moves the date on to 13:50, and the next hours are counted from there.
  EXPECT_NE(later["prefs"]["LastOpenDate"], firstDate);

  Json soon = runAt("2026-12-23T14:30:00", "3.json");  // 40 min after the payout: nothing
  EXPECT_EQ(soon["prefs"]["TotalCoin"], 50);
  // A start that pays nothing must leave the date alone. Moved to 14:30, it would leave only 30
  // minutes by 15:00 and the next start would pay nothing; short visits could then use up the
  // hours for good.
  EXPECT_EQ(soon["prefs"]["LastOpenDate"], later["prefs"]["LastOpenDate"]);

  Json hour = runAt("2026-12-23T15:00:00", "4.json");  // 70 min after it: one hour
  // 70 minutes since 13:50 make one whole hour: 50 + 10 = 60.
  EXPECT_EQ(hour["prefs"]["TotalCoin"], 60);
}

TEST_F(FlowScenario, ABackwardsClockOrABrokenDatePaysNothingAndAFarFutureIsCapped) {
  // Null prefs add no step. Given ones go in ahead of level_ready, so they are in the store before
  // the level is ready and earnings are worked out.
  auto runAt = [&](const std::string& now, const Json& prefs, const std::string& dump) {
    Json steps = Json::array();
    if (!prefs.is_null()) steps.push_back(Prefs(prefs));
    for (const Json& s : {Until("level_ready"), Until("coins_settled"), Wait(2.5), DumpStep(dump)}) steps.push_back(s);
    auto r = Run(steps, nullptr, "--now " + now);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Dump(dump);
  };
  Json first = runAt("2026-12-23T08:00:00", nullptr, "1.json");
  Json back = runAt("2026-12-20T08:00:00", nullptr, "2.json");
  EXPECT_EQ(back["prefs"]["TotalCoin"], 0);
  // The later date is kept while the clock stands before it; restamping it to the 20th would pay
  // three days once the clock was put right.
  EXPECT_EQ(back["prefs"]["LastOpenDate"], first["prefs"]["LastOpenDate"]);
  EXPECT_TRUE(Logged(back, "clock stands before"));

  Json future = runAt("2036-12-23T08:00:00", nullptr, "3.json");
  // The time away is still counted from the first start, since the set-back run did not move the
  // date.
  EXPECT_EQ(future["prefs"]["TotalCoin"], 480) << "48 hours at 10 an hour, not ten years";
  EXPECT_TRUE(Logged(future, "hours away"));

  // Two days after the last payout a valid date would have paid again, so the unchanged 480 shows
  // that the broken one pays nothing.
  Json broken = runAt("2036-12-25T08:00:00", Json{{"LastOpenDate", "yesterday"}}, "4.json");
  EXPECT_EQ(broken["prefs"]["TotalCoin"], 480);
  // The unreadable text is left in the store and not replaced by the current time.
  EXPECT_EQ(broken["prefs"]["LastOpenDate"], "yesterday");
  EXPECT_TRUE(Logged(broken, "is not a date"));
}
