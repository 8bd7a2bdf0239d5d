// The repair offer and the level ending's extra coins, through the game.
#include "../flow/flow_fixture.h"
#include "scenario_steps.h"

using flowtest::FlowScenario;
using flowtest::Json;
using economytest::Steps;

namespace {
// Gives a nested list that Steps flattens into the script; zero events give an empty list, which
// adds nothing.
Json Damage(int events) {
  Json steps = Json::array();
  for (int i = 0; i < events; ++i) steps.push_back(FlowScenario::Call("M_Repair.CarRepair_RefreshDamageStatus"));
  return steps;
}
}  // namespace

// The cases sit on both sides of the limit: 10 hits are too few, 11 are enough, and 11 without a
// video show nothing. The obstacle is crossed after the hits, as that is the moment the offer is
// decided.
TEST_F(FlowScenario, TheRepairOfferNeedsMoreThanTenHitsAClearedObstacleAndAVideo) {
  struct Case {
    int hits;
    bool video;
    bool shown;
  } cases[] = {{10, true, false}, {11, true, true}, {11, false, false}};
  for (const Case& c : cases) {
    auto r = Run(Steps({Until("level_ready"), Call("M_Game.HandClose"), Damage(c.hits), Call("M_Repair.ObstacleCrossed"),
                         Wait(0.1), DumpStep("d.json")}),
                 {{"rewarded_available", c.video}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The label's presence in the dump stands for the offer being on screen.
    EXPECT_EQ(Dump("d.json")["texts"].contains("RepairCarText"), c.shown) << c.hits << " hits, video " << c.video;
  }
}

TEST_F(FlowScenario, ABoughtRepairRebuildsTheLevelWithTheCarWhereItWas) {
  // The car drives for 2 s and then has 3 s to slow down, so the position dumped before the repair
  // is close to the one it is rebuilt at.
  auto r = Run(Steps({Until("level_ready"), Call("M_Game.HandClose"), {{"hold", true}}, Wait(2.0), {{"hold", false}},
                       Wait(3.0), Call("Debug.TouchRoad", {0}), DumpStep("before.json"), Damage(11), Call("M_Repair.ObstacleCrossed"),
                       Wait(0.1), {{"click", "RepairPanel"}}, Wait(0.2), Until("level_ready"), DumpStep("after.json")}),
               {{"rewarded_available", true}, {"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json before = Dump("before.json")["car"], after = Dump("after.json")["car"];
  // Without this check the comparison below would also pass for a car put back at the start.
  EXPECT_GT(before["position"][2].get<double>(), 2.0) << "the car had moved on";
  // Half a unit of slack covers the settling of the old and the new car.
  EXPECT_NEAR(after["position"][0].get<double>(), before["position"][0].get<double>(), 0.5);
  EXPECT_NEAR(after["position"][2].get<double>(), before["position"][2].get<double>(), 0.5);
  EXPECT_LT(after["speed"].get<double>(), 0.5) << "a fresh car";
  EXPECT_FALSE(Dump("after.json")["texts"].contains("RepairCarText")) << "the offer is gone";
}

// The store must hold the 1000 within 0.1 s of the click, while the label is read only after
// coins_settled, because it counts up later.
TEST_F(FlowScenario, TheExtraCoinVideoOnTheResultScreenPaysAThousand) {
  auto r = Run({Until("level_ready"), Call("M_Game.GameComplete"), Until("screen:7"), Wait(0.1), DumpStep("offer.json"),
                {{"click", "ButtonExtraCoinRV"}}, Wait(0.1), DumpStep("paid.json"), Until("coins_settled"),
                DumpStep("settled.json")},
               {{"rewarded_available", true}, {"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Dump("offer.json")["texts"]["ExtraCointext"], "+1000");
  Json paid = Dump("paid.json");
  EXPECT_EQ(paid["prefs"]["TotalCoin"], 1000);
  EXPECT_FALSE(paid["texts"].contains("ExtraCointext")) << "the button goes once paid";
  EXPECT_EQ(Dump("settled.json")["texts"]["TotalCoinTextLevelEnd"], "1000");
}

// A video becomes available only after the result screen is open, and half a second later the
// button is still hidden: its visibility is settled when the screen opens and does not follow the
// ads afterwards.
TEST_F(FlowScenario, WithoutAVideoTheExtraCoinButtonStaysHidden) {
  auto r = Run({Until("level_ready"), Call("M_Game.GameComplete"), Until("screen:7"), Wait(0.1),
                {{"set_ads", {{"rewarded_available", true}}}}, Wait(0.5), DumpStep("d.json")},
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Dump("d.json")["texts"].contains("ExtraCointext"));
}
