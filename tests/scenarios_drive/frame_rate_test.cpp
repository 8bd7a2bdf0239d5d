// A level takes the same time whatever the frame rate: the first level, held from the prompt to
// the finish, at a low and a high headless frame rate. At a low frame rate the car also rolls
// out after the finish on the end road and comes to rest there, where its distance is taken.
#include <cmath>
#include <sstream>

#include "drive_fixture.h"

namespace drivetest {
namespace {

class FrameRate : public DriveScenario {
 protected:
  double HeldLevelSeconds(int frameRate) {
    const std::string start = "start" + std::to_string(frameRate) + ".json";
    const std::string end = "end" + std::to_string(frameRate) + ".json";
    // A fresh record for each run, so both play the first level.
    const std::string script = "script" + std::to_string(frameRate) + ".json";
    std::ofstream(Path(script)) << Json{{"steps", {Until("level_ready"), Wait(1.0), Hold(true), DumpStep(start),
                                                   Until("level_complete", 60), DumpStep(end)}}}
                                       .dump();
    RunResult r = testsupport::RunPlimtor("--data-dir " + Path("data" + std::to_string(frameRate)) +
                                          " --frame-rate " + std::to_string(frameRate) + " --script " + Path(script));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    if (r.exitCode != 0) return -1;
    return Dump(end)["time"].get<double>() - Dump(start)["time"].get<double>();
  }
};

TEST_F(FrameRate, TheFirstLevelTakesTheSameTimeAt30And240FramesPerSecond) {
  const double slow = HeldLevelSeconds(30);
  const double fast = HeldLevelSeconds(240);
  ASSERT_GT(slow, 0);
  ASSERT_GT(fast, 0);
  EXPECT_NEAR(slow / fast, 1.0, 0.05) << slow << " s at 30 fps, " << fast << " s at 240 fps";
}

// The bot plays the first levels at a low frame rate; the levels it played before the car
// slowed down in frames rather than seconds after the finish (and slid off the end road).
class LowFrameRateRollOut : public DriveScenario, public ::testing::WithParamInterface<int> {};

TEST_P(LowFrameRateRollOut, TheCarComesToRestOnTheEndRoadWhereItsDistanceIsTaken) {
  const int frameRate = GetParam();
  // The first car's first two levels: its third is a press level that the bot may lose to the
  // press on some runs (it is meant to fail some levels), which would leave no roll-out to see.
  RunResult r = RunCommand("--autoplay --levels 2 --frame-rate " + std::to_string(frameRate) + " --dump-state " +
                           Path("end.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("left the end road"), std::string::npos) << r.output;
  const auto levels = Lines(r.output, "level ");
  ASSERT_EQ(levels.size(), 2u) << r.output;
  for (const auto& line : levels) {
    std::istringstream in(line);
    std::string word, level, templ, car, result;
    int distance = 0;
    in >> word >> level >> templ >> car >> result >> distance;
    EXPECT_EQ(result, "complete") << line;
    EXPECT_GT(distance, 10) << line;  // past the first row on the end road
  }
  // The last level: the car rests on the end road, and the distance shown is where it rests.
  const Json end = Dump("end.json");
  const Json& at = end["car"]["position"];
  const Json& finish = end["ending"]["finish_position"];
  ASSERT_TRUE(at.is_array() && finish.is_array()) << end["car"] << end["ending"];
  // On the road (the box stands 2 above it), or tilted up on the pieces of a broken barrier.
  const double road = finish[1].get<double>() - 2;
  EXPECT_GT(at[1].get<double>(), road - 1.0);
  EXPECT_LT(at[1].get<double>(), road + 2.5);
  const double dx = at[0].get<double>() - finish[0].get<double>();
  const double dy = at[1].get<double>() - finish[1].get<double>();
  const double dz = at[2].get<double>() - finish[2].get<double>();
  // The last reading is taken (in whole units) as the car slows to 2 units/s, and it may creep
  // a few centimetres on before it stops.
  EXPECT_NEAR(end["ending"]["distance"].get<int>(), std::sqrt(dx * dx + dy * dy + dz * dz), 1.5);
  EXPECT_EQ(end["screens"], Json::array({7, 8}));
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, LowFrameRateRollOut, ::testing::Values(30, 20));

// The end road with the nitro fired, driven at the game's own frame rate and at a slow one: the
// ramp's tumble and the nitro's push come with the physics steps, so the car lands, meets the
// barriers and rolls out alike. Held once a frame instead, the slow run got a quarter of the push
// and its tumble turned it over the edge rail after the barriers.
class EndRoadPace : public DriveScenario {
 protected:
  Json PlayEndRoad(int frameRate) {
    const std::string tag = std::to_string(frameRate);
    Json steps = {Until("level_ready"), Wait(1.0), Hold(true), Until("nitro_on", 60)};
    for (int i = 0; i < 4; ++i) {
      steps.push_back({{"click", "ButtonTapTapTap"}});
      steps.push_back(Wait(0.05));
    }
    steps.push_back(Until("screen:7", 30));
    steps.push_back(DumpStep("end" + tag + ".json"));
    const std::string script = "script" + tag + ".json";
    std::ofstream(Path(script)) << Json{{"steps", steps}}.dump();
    RunResult r = testsupport::RunPlimtor("--data-dir " + Path("data" + tag) + " --frame-rate " + tag + " --script " +
                                          Path(script));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.exitCode == 0 ? Dump("end" + tag + ".json") : Json();
  }
};

TEST_F(EndRoadPace, TheNitroRunEndsAlikeAt120And15FramesPerSecond) {
  const Json fast = PlayEndRoad(120);
  const Json slow = PlayEndRoad(15);
  ASSERT_FALSE(fast.is_null() || slow.is_null());
  for (const Json* end : {&fast, &slow}) {
    const Json& at = (*end)["car"]["position"];
    const Json& finish = (*end)["ending"]["finish_position"];
    ASSERT_TRUE(at.is_array() && finish.is_array()) << (*end)["car"];
    EXPECT_NEAR(at[1].get<double>(), finish[1].get<double>() - 2, 1.0) << "the car left the end road: " << at;
    EXPECT_TRUE((*end)["nitro"]["fired"]);
  }
  EXPECT_NEAR(slow["nitro"]["pushed_speed"].get<double>(), fast["nitro"]["pushed_speed"].get<double>(), 0.05);
  const double d120 = fast["ending"]["distance"].get<double>(), d15 = slow["ending"]["distance"].get<double>();
  EXPECT_GT(d120, 40);
  EXPECT_NEAR(d15 / d120, 1.0, 0.15) << d15 << " at 15 fps, " << d120 << " at 120 fps";
}

}  // namespace
}  // namespace drivetest
