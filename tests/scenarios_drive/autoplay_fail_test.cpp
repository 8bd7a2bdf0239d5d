// After a failure the bot takes the continue once (a rewarded video), then retries; every
// failure is its own line. The level has a missing piece, so the car always falls off.
#include "drive_fixture.h"

namespace drivetest {
namespace {

TEST_F(DriveScenario, AFailedLevelIsContinuedOnceThenRetried) {
  fs::path content = dir / "content";
  fs::copy(PLIMTOR_CONTENT_DIR, content, fs::copy_options::recursive);
  fs::path levelFile = content / "levels" / "Car_00_Level_0.json";
  Json level;
  {
    std::ifstream in(levelFile);
    level = Json::parse(in);
  }
  bool removed = false;
  for (Json& piece : level["children"][0]["children"]) {
    if (piece["name"] == "Road_04") {
      piece["active"] = false;  // a gap after the first turn
      removed = true;
    }
  }
  ASSERT_TRUE(removed);
  std::ofstream(levelFile) << level.dump();

  RunResult r = RunCommand("--content-dir " + content.string() + " --autoplay --levels 3 --dump-state " +
                           Path("end.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> lines = Lines(r.output, "level");
  ASSERT_EQ(lines.size(), 3u) << r.output;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("level 0 levels/Car_00_Level_0 Car_00 fail 0 ", 0), 0u) << line;
  }
  int rewarded = 0;
  const Json end = Dump("end.json");
  for (const Json& call : end["ads"]) {
    if (call["call"] == "show_rewarded") ++rewarded;
  }
  EXPECT_EQ(rewarded, 1) << end["ads"];  // one continue, then a plain retry
}

}  // namespace
}  // namespace drivetest
