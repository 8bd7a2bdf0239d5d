// A level whose hammer row swings across the road is won by the bot within a few attempts: each
// retry sets off at another moment, so the car meets the hammers at another point of their swing.
// A bot that always pressed the start prompt at the same moment met them at the same point every
// time and failed this level for good (a utility car's long cabin under five hammers).
#include "drive_fixture.h"

namespace drivetest {
namespace {

class TimedTrapRetry : public DriveScenario, public ::testing::WithParamInterface<int> {};

TEST_P(TimedTrapRetry, TheHammerLevelIsWonWithinAFewAttempts) {
  const Json prefs = {{"CurrentlevelType", 11}, {"LevelTeypeNumber_11", 2}, {"LevelNumber", 100}};
  RunResult set = RunScript({{{"set_prefs", prefs}}, Until("prefs_saved", 10), Wait(0.5)});
  ASSERT_EQ(set.exitCode, 0) << set.output;

  RunResult r = RunCommand("--autoplay --levels 8 --seed " + std::to_string(GetParam()));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<std::string> lines = Lines(r.output, "level");
  ASSERT_FALSE(lines.empty()) << r.output;
  ASSERT_EQ(lines.front().rfind("level 100 levels/Car_11_Level_2 Car_11 ", 0), 0u) << r.output;
  bool won = false;
  for (const std::string& line : lines) {
    if (line.rfind("level 100 levels/Car_11_Level_2 Car_11 complete ", 0) == 0) won = true;
  }
  EXPECT_TRUE(won) << r.output;
}

// The seeds of the long runs that found the level.
INSTANTIATE_TEST_SUITE_P(Seeds, TimedTrapRetry, ::testing::Values(7, 11));

}  // namespace
}  // namespace drivetest
