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

// A windowed run shows its advertisements as placeholders over everything, which take every
// press; the script's "placeholders" shows them headless too. The interstitial after the second
// level covered the third level's start: the bot held the screen under it and the level never
// ended. A player closes it once the countdown lets them, and so does the bot.
TEST_F(DriveScenario, TheBotClosesTheAdvertisementsAWindowShowsAndPlaysOn) {
  std::ofstream(Path("script.json")) << Json{{"ads", {{"placeholders", true}}}, {"steps", {Wait(100000)}}}.dump();
  RunResult r = RunCommand("--autoplay --levels 4 --max-seconds 200 --dump-state " + Path("end.json") +
                           " --script " + Path("script.json"));
  EXPECT_EQ(r.output.find("did not end"), std::string::npos) << r.output;
  ASSERT_EQ(Lines(r.output, "level").size(), 4u) << r.output;
  const Json end = Dump("end.json");
  int interstitials = 0;
  for (const Json& call : end["ads"]) interstitials += call["call"] == "show_interstitial" && call["shown"] == true;
  EXPECT_GE(interstitials, 1) << end["ads"].dump();
  EXPECT_EQ(end["layout"].dump().find("AdCloseButton"), std::string::npos) << "an advertisement is still up";
}

// Ten bot levels with one seed and one clock, as the bot's lines read them (the wall-clock column
// left out).
class SeedRepeat : public DriveScenario {
 protected:
  std::vector<std::string> PlayTenLevels(const std::string& folder, const std::string& environment = "") {
    RunResult r = testsupport::RunPlimtor(
        "--data-dir " + Path(folder) + " --autoplay --levels 10 --seed 1 --now 2026-12-20T10:00:00", environment);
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

// Folders of very different path lengths move where everything the game allocates lands in the
// heap. Knocked glass splinters and barrier pieces at the end road showed it: a body that made
// the car ignore it and was then destroyed left the car ignoring whatever body came next at
// that address, so a barrier piece was hit in one folder and passed through in the other.
// Which lengths part the runs depends on the heap of the machine and where the test folder is,
// so the runs go in folders from one letter to well past a hundred.
TEST_F(SeedRepeat, TheSameSeedPlaysTheSameLevelsInFoldersOfAnyPathLength) {
  const std::vector<std::string> first = PlayTenLevels("d");
  ASSERT_EQ(first.size(), 10u);
  const std::vector<std::string> folders = {
      "dd/d", "a-folder-whose-name-is-much-longer-than-the-first/and-deeper/data", std::string(150, 'q') + "/d"};
  for (const std::string& folder : folders) EXPECT_EQ(PlayTenLevels(folder), first) << folder;
}

// The same in one folder with the allocator's per-thread cache of freed blocks switched off: freed
// memory is handed out again in another order, whatever folder the test runs in.
TEST_F(SeedRepeat, TheSameSeedPlaysTheSameLevelsWhereverFreedMemoryIsReused) {
  const std::vector<std::string> first = PlayTenLevels("one/d");
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(PlayTenLevels("two/d", "GLIBC_TUNABLES=glibc.malloc.tcache_count=0"), first);
}

}  // namespace
}  // namespace drivetest
