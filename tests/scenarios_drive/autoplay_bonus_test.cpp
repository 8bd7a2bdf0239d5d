// The autoplay bot on the nitro and the bonus level: it taps the nitro button at the end roads
// and the gauge's green band in the bonus level, and its lines say so.
#include <regex>

#include "drive_fixture.h"

namespace drivetest {
namespace {

TEST_F(DriveScenario, TheBotFiresTheNitroAndPlaysTheBonusLevelForAGrade) {
  RunResult r = RunCommand("--autoplay --levels 7");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> lines = Lines(r.output, "level");
  ASSERT_EQ(lines.size(), 7u) << r.output;
  // The fifth level of a fresh record is the first bonus level (the bot may fail a level on the
  // way and play it again, so its line is found, not counted to).
  const std::regex bonus(R"(level 4 levels/Bonus_Level_0 Car_\d\d complete 0 -?\d+ \S+ \d+ bonus (A\+|B|C|D|F) crash (\d+\.\d\d))");
  std::smatch m;
  int bonusLines = 0, fired = 0;
  for (const std::string& line : lines) {
    if (line.find("Bonus_Level") != std::string::npos) {
      ++bonusLines;
      ASSERT_TRUE(std::regex_match(line, m, bonus)) << line;
      // Taps in the green band make a crash worth more than the slowest grade.
      EXPECT_NE(m[1], "F") << line;
      continue;
    }
    EXPECT_EQ(line.find("bonus"), std::string::npos) << line;
    if (line.size() > 6 && line.compare(line.size() - 6, 6, " nitro") == 0) ++fired;
  }
  EXPECT_EQ(bonusLines, 1) << r.output;
  EXPECT_GE(fired, 4) << r.output;
}

}  // namespace
}  // namespace drivetest
