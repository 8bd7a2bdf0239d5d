// A level with a chasing car, played through the headless game: the chaser waits while the
// start prompt is up and while the player does not hold, and drives after the player's car
// while the player holds.
#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

TEST_F(FlowScenario, AChasingCarMovesOnlyWhileThePlayerHolds) {
  auto r = Run({{{"set_prefs", {{"LevelTeypeNumber_0", 2}}}}, Until("level_ready"), Wait(1.0), DumpStep("start.json"),
                {{"click", "HoldToDriveArea"}}, Wait(1.5), DumpStep("idle.json"), {{"hold", true}}, Wait(2.5),
                DumpStep("held.json"), {{"hold", false}}, Wait(0.3), DumpStep("lifted.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json start = Dump("start.json");
  EXPECT_EQ(start["level"]["template"], "levels/Car_00_Level_2");
  ASSERT_EQ(start["followers"].size(), 1u);
  Json s = start["followers"][0], idle = Dump("idle.json")["followers"][0];
  Json held = Dump("held.json")["followers"][0], lifted = Dump("lifted.json")["followers"][0];
  EXPECT_TRUE(s["bound"]);
  EXPECT_TRUE(s["kinematic"]);
  EXPECT_EQ(s["following"], "Car_00");
  // On the driving screen without a finger it stays where it was put.
  EXPECT_EQ(idle["acceleration"], 0.0);
  EXPECT_NEAR(idle["position"][2].get<double>(), s["position"][2].get<double>(), 0.3);
  // Held, it chases the player's car down the road.
  EXPECT_GT(held["acceleration"].get<double>(), 0);
  EXPECT_GT(held["position"][2].get<double>(), idle["position"][2].get<double>() + 5);
  // Lifted, the throttle goes at once.
  EXPECT_EQ(lifted["acceleration"], 0.0);
  EXPECT_EQ(Dump("lifted.json")["log"], Json::array());
}

}  // namespace
