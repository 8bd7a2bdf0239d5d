// Holding the screen drives the car along the road; lifting the finger slows it; leaving the
// driving screen lets it coast to a halt and freezes it. Seen through the "car" dump section.
#include "drive_fixture.h"

namespace drivetest {
namespace {

double Speed(const Json& car) { return car["speed"].get<double>(); }
double Z(const Json& car) { return car["position"][2].get<double>(); }

TEST_F(DriveScenario, CarSectionHasEveryField) {
  RunResult r = RunScript({Until("level_ready"), DumpStep("ready.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json car = Dump("ready.json")["car"];
  ASSERT_TRUE(car.is_object()) << car;
  for (const char* key : {"name", "position", "velocity", "speed", "gear", "rpm", "wheels_alive", "damage_count", "screen"})
    EXPECT_TRUE(car.contains(key)) << key;
  EXPECT_EQ(car["name"], "Car_00");
  EXPECT_EQ(car["wheels_alive"], 4);
  EXPECT_EQ(car["position"].size(), 3u);
  EXPECT_TRUE(car["screen"].is_null() || car["screen"].size() == 2u) << car["screen"];
}

TEST_F(DriveScenario, HoldSpeedsUpInAForwardGearAndReleaseSlowsDown) {
  RunResult r = RunScript({Until("level_ready"), Call("M_Game.HandClose"), Wait(0.2), DumpStep("start.json"),
                           Hold(true), Wait(2.0), DumpStep("held1.json"), Wait(1.0), DumpStep("held2.json"),
                           Hold(false), Wait(1.5), DumpStep("released.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json start = Dump("start.json")["car"], held1 = Dump("held1.json")["car"], held2 = Dump("held2.json")["car"],
       released = Dump("released.json")["car"];
  EXPECT_LT(Speed(start), 0.5);
  // Brisk: several units per second after two seconds, and still gaining.
  EXPECT_GT(Speed(held1), 4.0);
  EXPECT_GT(Speed(held2), Speed(held1) + 1.0);
  EXPECT_GE(held1["gear"].get<int>(), 1);
  EXPECT_GE(held2["gear"].get<int>(), 1);
  EXPECT_GT(held2["rpm"].get<double>(), 1000);
  EXPECT_GT(Z(held2), Z(held1) + 3.0);  // along the road, which starts straight along +z
  // Lifted: the handbrake holds it back.
  EXPECT_LT(Speed(released), 0.6 * Speed(held2));
  Json level = Dump("released.json")["level"];
  EXPECT_FALSE(level["fail"].get<bool>());
}

TEST_F(DriveScenario, LeavingTheDrivingScreenCoastsToAHaltAndFreezes) {
  RunResult r = RunScript({Until("level_ready"), Call("M_Game.HandClose"), Hold(true), Wait(3.0),
                           DumpStep("moving.json"), Call("M_Game.GoToMainMenu"), Wait(0.5), DumpStep("coasting.json"),
                           Wait(12.0), DumpStep("stopped.json"), Wait(1.0), DumpStep("still.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json moving = Dump("moving.json")["car"], coasting = Dump("coasting.json")["car"],
       stopped = Dump("stopped.json")["car"], still = Dump("still.json")["car"];
  ASSERT_GT(Speed(moving), 5.0);
  // Still held, but the menu is up: no throttle, so it only loses speed.
  EXPECT_LT(Speed(coasting), Speed(moving));
  EXPECT_GT(Speed(coasting), 2.0);
  EXPECT_LT(Speed(stopped), 2.0);
  EXPECT_NEAR(Z(still), Z(stopped), 0.01);
  EXPECT_FALSE(Dump("still.json")["level"]["fail"].get<bool>());
}

}  // namespace
}  // namespace drivetest
