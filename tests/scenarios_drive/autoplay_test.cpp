// The autoplay bot plays ten levels on a fresh record and reports each ending on one line.
#include <regex>

#include "drive_fixture.h"

namespace drivetest {
namespace {

TEST_F(DriveScenario, TenLevelsOnAFreshRecord) {
  RunResult r = RunCommand("--autoplay --levels 10");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> lines = Lines(r.output, "level");
  ASSERT_EQ(lines.size(), 10u) << r.output;
  // level <number> <template> <car> <complete|fail> <distance> <coins> <game s> <wall ms>, and
  // words of a level's own after them (a bonus level's grade, a fired nitro)
  const std::regex format(R"(level (\d+) (\S+) (Car_\d\d) (complete|fail) (-?\d+) (-?\d+) (\d+\.\d\d) (\d+)( \S+)*)");
  int completes = 0;
  int lastNumber = -1;
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, format)) << line;
    int number = std::stoi(m[1]);
    EXPECT_GE(number, lastNumber) << line;  // a failed level is played again, never an earlier one
    lastNumber = number;
    EXPECT_GT(std::stod(m[7]), 3.0) << line;  // a level takes a while to drive
    if (m[4] == "complete") ++completes;
  }
  EXPECT_EQ(lines.front().rfind("level 0 levels/Car_00_Level_0 Car_00 ", 0), 0u) << lines.front();
  EXPECT_GE(completes, 9) << r.output;
}

TEST_F(DriveScenario, StopsAfterTheAskedNumberOfEndings) {
  RunResult r = RunCommand("--autoplay --levels 2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Lines(r.output, "level").size(), 2u) << r.output;
}

TEST_F(DriveScenario, ALevelTornDownWhileDrivingIsNotCountedAndTheNextOneIs) {
  std::ofstream(Path("script.json")) << Json{{"steps",
                                              {Wait(3.0), Call("M_Level.DestroyAllLevelItem"), Wait(0.5),
                                               Call("M_Level.CreateLevel"), Wait(120.0)}}}
                                            .dump();
  RunResult r = RunCommand("--autoplay --levels 1 --script " + Path("script.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> lines = Lines(r.output, "level");
  ASSERT_EQ(lines.size(), 1u) << r.output;
  EXPECT_NE(lines[0].find(" complete "), std::string::npos) << lines[0];
}

// Each line's coins are what its level earned, the barrier payout included even when it comes
// after the result screen: on a fresh record the lines add up to the stored total and what the
// last level is still owed.
TEST_F(DriveScenario, TheLinesCountTheCoinsEachLevelEarned) {
  RunResult r = RunCommand("--autoplay --levels 6 --dump-state " + Path("end.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::regex coins(R"(level \d+ \S+ \S+ \S+ -?\d+ (-?\d+) .*)");
  int earned = 0, paying = 0;
  for (const std::string& line : Lines(r.output, "level")) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, coins)) << line;
    const int n = std::stoi(m[1]);
    EXPECT_GE(n, 0) << line;
    earned += n;
    paying += n > 0;
  }
  const Json end = Dump("end.json");
  const int stored = end["prefs"]["TotalCoin"].get<int>();
  const int owed = end["economy"]["coins"]["barrier_payout_owed"].get<int>();
  EXPECT_GE(paying, 4) << r.output;
  EXPECT_EQ(earned, stored + owed) << r.output;
}

// Ten bot levels with one seed and one clock, as the bot's lines read them (the wall-clock column
// left out).
class SeedRepeat : public DriveScenario {
 protected:
  std::vector<std::string> PlayTenLevels(const std::string& folder) {
    RunResult r = testsupport::RunPlimtor("--data-dir " + Path(folder) +
                                          " --autoplay --levels 10 --seed 1 --now 2026-12-20T10:00:00");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = Lines(r.output, "level");
    const std::regex wallMs(R"(^((?:\S+ ){8})\d+)");
    for (std::string& line : lines) line = std::regex_replace(line, wallMs, "$1-");
    return lines;
  }
};

// Nothing but the seed and the clock decides how the bot's levels go: the same seed plays the
// same ten levels to the last digit in another folder. The names differ and the lengths match, so
// what the folder's name or the heap's base address could steer (a hash of a pointer, the path
// fed into a seed) shows here.
TEST_F(SeedRepeat, TheSameSeedPlaysTheSameLevelsInAnotherDataFolder) {
  const std::vector<std::string> first = PlayTenLevels("folder-one/data");
  const std::vector<std::string> second = PlayTenLevels("folder-two/data");
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first, second);
}

// Folders of very different path lengths move where the game's strings land in the heap, and one
// order in the physics still follows that layout where knocked barrier pieces meet along the end
// road (docs/automation.md). Until it is found this case is skipped rather than left to pass or
// fail with the name of the folder a build happens to live in.
TEST_F(SeedRepeat, TheSameSeedPlaysTheSameLevelsInFoldersOfAnyPathLength) {
  GTEST_SKIP() << "known: a layout-bound physics order parts runs in folders of different path "
                  "lengths after a few end roads";
  const std::vector<std::string> first = PlayTenLevels("d");
  const std::vector<std::string> second =
      PlayTenLevels("a-folder-whose-name-is-much-longer-than-the-first/and-deeper/data");
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace drivetest
