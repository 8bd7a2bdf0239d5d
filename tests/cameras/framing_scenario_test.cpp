// Plays whole levels with the autoplay bot in the plimtor executable and samples the state
// dump: the car must stay on the screen all along the road, end road included.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kSamples = 200;
constexpr double kSampleSeconds = 0.25;

class FramingScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("plimtor-framing-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Dump(int i) const { return (dir / ("d" + std::to_string(i) + ".json")).string(); }

  int Run(int levels, std::string& output) {
    Json steps = Json::array();
    for (int i = 0; i < kSamples; ++i) {
      steps.push_back({{"wait", kSampleSeconds}});
      steps.push_back({{"dump", Dump(i)}});
    }
    const std::string script = (dir / "script.json").string();
    std::ofstream(script) << Json{{"steps", steps}}.dump();
    const std::string cmd = std::string(PLIMTOR_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --autoplay --levels " + std::to_string(levels) + " --script " + script + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(FramingScenario, TheCarStaysOnScreenThroughWholeLevels) {
  std::string output;
  const int code = Run(2, output);
  ASSERT_EQ(code, 0) << output;
  // The bot prints one line per level ending, beginning with "level ".
  int endings = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("level ", 0) == 0) ++endings;
  }
  ASSERT_GE(endings, 2) << "the bot did not reach two level endings: " << output;

  int withCar = 0;
  int onEndRoad = 0;
  for (int i = 0; i < kSamples; ++i) {
    if (!fs::exists(Dump(i))) break;  // the bot finished first
    std::ifstream in(Dump(i));
    const Json d = Json::parse(in);
    if (d["car"].is_null()) continue;  // between levels
    ++withCar;
    const float width = d["screen_size"][0].get<float>();
    const float height = d["screen_size"][1].get<float>();
    const Json& screen = d["car"]["screen"];
    ASSERT_TRUE(screen.is_array()) << "the car is behind the camera at t = " << d["time"];
    const float x = screen[0].get<float>(), y = screen[1].get<float>();
    EXPECT_GE(x, 0.0f) << "t = " << d["time"];
    EXPECT_LE(x, width) << "t = " << d["time"];
    EXPECT_GE(y, 0.0f) << "t = " << d["time"];
    EXPECT_LE(y, height) << "t = " << d["time"];
    ASSERT_TRUE(d["camera"].is_object());
    EXPECT_GT(d["camera"]["fov"].get<float>(), 1.0f);
    // Past the finish box the level's completion has been reported: the end road.
    if (d["level"].is_object() && d["level"].value("complete", false)) ++onEndRoad;
  }
  EXPECT_GT(withCar, 60) << "too few samples with a car to judge";
  EXPECT_GT(onEndRoad, 0) << "no sample on the end road";
}

}  // namespace
