// Scenarios: the car drives into a row of rolling cylinders, is dented, loses lamps and glass, is
// shoved off the road and fails the level; and a car standing under a press is crushed, loses
// its bumpers and glass, and fails the level once it is held on against the press. The dump shows
// all of it. The level is the first one remade by one of the generator's crash fixtures.
#include <cmath>

#include "drive_fixture.h"

namespace drivetest {
namespace {

class CrashScenario : public DriveScenario {
 protected:
  // A content folder that is the game's own but for the first level, remade by the fixture
  // `option` of scripts/obstacles.py.
  std::string CrashContent(const std::string& option = "--crushing-level") {
    const fs::path content = Path("content");
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(PLIMTOR_CONTENT_DIR)) {
      if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    }
    fs::copy(fs::path(PLIMTOR_CONTENT_DIR) / "levels", content / "levels", fs::copy_options::recursive);
    const fs::path level = content / "levels" / "Car_00_Level_0.json";
    const std::string cmd = "python3 " + (fs::path(PLIMTOR_CONTENT_DIR).parent_path() / "scripts" / "obstacles.py").string() +
                            " " + option + " " + level.string() + " " + level.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return content.string();
  }
};

// The first wall knocks the bumper and the bonnet off on some runs. What comes off skids to a
// stop and the car drives on away from it; it must not slide along under the car for seconds,
// which looks as if the car dragged its bumper down the road.
TEST_F(CrashScenario, PartsKnockedOffAreLeftBehind) {
  bool seen = false;
  for (int seed : {2, 4, 6, 9, 11, 12}) {
    fs::remove_all(Path("data"));
    RunResult r = RunScript({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, Hold(true),
                             Until("car_hit", 30), Wait(1.5), DumpStep("after.json")},
                            "--seed " + std::to_string(seed));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Json after = Dump("after.json");
    const Json& parts = after["damage"]["detached_positions"];
    if (parts.empty()) continue;
    seen = true;
    const Json& car = after["car"]["position"];
    for (const auto& [name, at] : parts.items()) {
      const double dx = at[0].get<double>() - car[0].get<double>(), dz = at[2].get<double>() - car[2].get<double>();
      EXPECT_GT(std::sqrt(dx * dx + dz * dz), 4.0) << name << " still under the car, seed " << seed;
      EXPECT_LT(at[1].get<double>(), car[1].get<double>() + 1.0) << name << " lies on the road";
    }
    break;
  }
  EXPECT_TRUE(seen) << "no run knocked a part off at the first wall";
}

TEST_F(CrashScenario, ObstacleDentsTheCarKillsItsPartsAndFailsTheLevel) {
  const std::string content = CrashContent();
  RunResult r = RunScript({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, Hold(true),
                           Wait(2.5), DumpStep("hit.json"), Until("level_fail", 30), DumpStep("failed.json")},
                          "--content-dir " + content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json hit = Dump("hit.json"), failed = Dump("failed.json");
  EXPECT_FALSE(hit["level"]["fail"]);
  Json damage = failed["damage"];
  EXPECT_GT(damage["hits"].get<int>(), 0);
  EXPECT_EQ(damage["damage_count"].get<int>(), damage["hits"].get<int>() + 1) << "the count starts at 1";
  EXPECT_GT(damage["deepest_dent"].get<double>(), 0.02);
  EXPECT_GT(damage["vertices_moved"].get<int>(), 100);
  EXPECT_FALSE(damage["dead_parts"].empty());
  EXPECT_TRUE(failed["level"]["fail"]);
  for (const auto& e : failed["log"]) EXPECT_EQ(e["message"].get<std::string>().find("NaN"), std::string::npos) << e;
}

TEST_F(CrashScenario, APressCrushesTheCarThenTheLevelFailsWhileItIsHeldOnAgainstIt) {
  const std::string content = CrashContent("--press-level");
  // The car stands under the press with no finger down until the press has dented it 15 cm deep.
  RunResult r = RunScript({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, Hold(false),
                           Until("car_dented:0.15", 15), DumpStep("crushed.json"), Hold(true),
                           Until("level_fail", 15), DumpStep("failed.json")},
                          "--content-dir " + content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json crushed = Dump("crushed.json"), failed = Dump("failed.json");
  EXPECT_FALSE(crushed["level"]["fail"]) << "standing still with no finger down fails nothing";
  const Json& damage = crushed["damage"];
  EXPECT_GE(damage["deepest_dent"].get<double>(), 0.15);
  EXPECT_GT(damage["hits"].get<int>(), 3) << "the press comes down again and again";
  EXPECT_FALSE(damage["detached_parts"].empty()) << damage;
  EXPECT_FALSE(damage["dead_parts"].empty()) << damage;
  EXPECT_TRUE(failed["level"]["fail"]);
  EXPECT_GE(failed["damage"]["deepest_dent"].get<double>(), damage["deepest_dent"].get<double>());
}

}  // namespace
}  // namespace drivetest
