// The autoplay bot on the nitro and the bonus level: it taps the nitro button at the end roads
// and the gauge's green band in the bonus level, and its lines say so.
#include <regex>

#include "drive_fixture.h"

namespace drivetest {
namespace {

TEST_F(DriveScenario, TheBotFiresTheNitroAndPlaysTheBonusLevelForAGrade) {
  RunResult r = RunCommand("--autoplay --levels 6");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> lines = Lines(r.output, "level");
  ASSERT_EQ(lines.size(), 6u) << r.output;
  // The fifth level of a fresh record is the first bonus level.
  const std::regex bonus(R"(level 4 levels/Bonus_Level_0 Car_\d\d complete 0 -?\d+ \S+ \d+ bonus (A\+|B|C|D|F) crash (\d+\.\d\d))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[4], m, bonus)) << lines[4];
  // Taps in the green band make a crash worth more than the slowest grade.
  EXPECT_NE(m[1], "F") << lines[4];
  int fired = 0;
  for (int i : {0, 1, 2, 3, 5}) {
    EXPECT_EQ(lines[i].find("bonus"), std::string::npos) << lines[i];
    if (lines[i].size() > 6 && lines[i].compare(lines[i].size() - 6, 6, " nitro") == 0) ++fired;
  }
  EXPECT_GE(fired, 4) << r.output;
}

}  // namespace
}  // namespace drivetest
