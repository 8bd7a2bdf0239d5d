// A level takes the same time whatever the frame rate: the first level, held from the prompt to
// the finish, at a low and a high headless frame rate.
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

}  // namespace
}  // namespace drivetest
