// Drives one car of each road-car preset through its first level in the headless game: it must
// pick up speed quickly and reach the finish without leaving the road.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The defaults mark what did not happen: exitCode stays -1 when the game did not exit normally,
// and early and end stay null when the matching dump was never written. The test therefore checks
// end with is_object() before it looks inside.
struct Drive {
  int exitCode = -1;
  std::string output;
  Json early;  // three seconds after the finger went down
  Json end;    // at the level's completion
};

Drive DriveLevel(int carType) {
  // Process id and car type together keep parallel runs and the five cases apart. Any leftover
  // folder is deleted first, so an old end.json cannot pass for the result of this run.
  fs::path dir = fs::temp_directory_path() / ("plimtor-preset-drive-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(carType));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The order matters: the car type is stored before CreateLevel is called, and the script then
  // waits for that level, not the one loaded at start. end.json is written only once the level
  // completes, within 60 seconds of the early dump.
  Json steps = Json::array({
      {{"until", "level_ready"}, {"timeout", 20}},
      {{"set_prefs", {{"CurrentlevelType", carType}}}},
      {{"call", "M_Level.CreateLevel"}},
      {{"wait", 0.2}},
      {{"until", "level_ready"}, {"timeout", 20}},
      {{"wait", 1.0}},
      {{"click", "HoldToDriveArea"}},
      {{"hold", true}},
      {{"wait", 3.0}},
      {{"dump", (dir / "early.json").string()}},
      {{"until", "level_complete"}, {"timeout", 60}},
      {{"dump", (dir / "end.json").string()}},
  });
  // The unnamed stream closes at the end of this statement, so the script is fully on disk before
  // the game starts.
  std::ofstream(dir / "script.json") << Json{{"steps", steps}}.dump();
  std::string cmd = std::string(PLIMTOR_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                    " --script " + (dir / "script.json").string() + " 2>&1";
  Drive d;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) d.output.append(buf, n);
  int status = pclose(p);
  // A game killed by a signal has no exit status, so it is reported as -1 and fails the zero
  // check.
  d.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (fs::exists(dir / "early.json")) d.early = Json::parse(std::ifstream(dir / "early.json"));
  if (fs::exists(dir / "end.json")) d.end = Json::parse(std::ifstream(dir / "end.json"));
  fs::remove_all(dir);
  return d;
}

struct Case {
  int carType;
  const char* preset;
};

class PresetDrivingTest : public ::testing::TestWithParam<Case> {};

TEST_P(PresetDrivingTest, AcceleratesAndFinishesItsFirstLevel) {
  const Case c = GetParam();
  Drive d = DriveLevel(c.carType);
  ASSERT_EQ(d.exitCode, 0) << d.output;
  char name[16];
  // The type is padded to two digits, so type 2 must have produced "Car_02".
  std::snprintf(name, sizeof name, "Car_%02d", c.carType);
  ASSERT_TRUE(d.end.is_object());
  EXPECT_EQ(d.end["car"]["name"], name);
  EXPECT_TRUE(d.end["level"]["complete"].get<bool>());
  EXPECT_FALSE(d.end["level"]["fail"].get<bool>());
  EXPECT_EQ(d.end["car"]["wheels_alive"].get<int>(), 4);
  // Brisk: several units per second within three seconds of holding.
  EXPECT_GT(d.early["car"]["speed"].get<double>(), 6.0) << c.preset;
}

// The preset name becomes the test's suffix, as in ".../Sport" for car type 3. Suffixes must be
// unique and purely alphanumeric for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(RoadCarPresets, PresetDrivingTest,
                         ::testing::Values(Case{0, "Balanced"}, Case{2, "Light"}, Case{3, "Sport"}, Case{4, "Muscle"},
                                           Case{5, "Utility"}),
                         [](const auto& info) { return std::string(info.param.preset); });

}  // namespace
