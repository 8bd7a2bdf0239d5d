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

// Long enough for two whole levels: the bot takes a moment of up to 1.6 s before it sets off.
constexpr int kSamples = 280;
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

  // Plays `levels` level endings with the car of the given level type (-1: the record's own).
  int Run(int levels, std::string& output, int levelType = -1) {
    Json steps = Json::array();
    if (levelType >= 0) steps.push_back({{"set_prefs", {{"CurrentlevelType", levelType}}}});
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

  struct Samples {
    int withCar = 0;
    int onEndRoad = 0;
  };
  // Every sampled moment with a car on the road: the car is in front of the camera and inside
  // the screen.
  Samples CheckSamples() {
    Samples out;
    for (int i = 0; i < kSamples; ++i) {
      if (!fs::exists(Dump(i))) break;  // the bot finished first
      std::ifstream in(Dump(i));
      const Json d = Json::parse(in);
      if (d["car"].is_null()) continue;  // between levels
      ++out.withCar;
      const float width = d["screen_size"][0].get<float>();
      const float height = d["screen_size"][1].get<float>();
      const Json& screen = d["car"]["screen"];
      EXPECT_TRUE(screen.is_array()) << "the car is behind the camera at t = " << d["time"];
      if (!screen.is_array()) continue;
      const float x = screen[0].get<float>(), y = screen[1].get<float>();
      EXPECT_GE(x, 0.0f) << "t = " << d["time"];
      EXPECT_LE(x, width) << "t = " << d["time"];
      EXPECT_GE(y, 0.0f) << "t = " << d["time"];
      EXPECT_LE(y, height) << "t = " << d["time"];
      EXPECT_TRUE(d["camera"].is_object());
      if (d["camera"].is_object()) EXPECT_GT(d["camera"]["fov"].get<float>(), 1.0f);
      // Past the finish box the level's completion has been reported: the end road.
      if (d["level"].is_object() && d["level"].value("complete", false)) ++out.onEndRoad;
    }
    return out;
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

  const Samples samples = CheckSamples();
  EXPECT_GT(samples.withCar, 60) << "too few samples with a car to judge";
  EXPECT_GT(samples.onEndRoad, 0) << "no sample on the end road";
}

TEST_F(FramingScenario, ATruckStaysOnScreenToo) {
  std::string output;
  const int code = Run(4, output, 1);  // level type 1 is a truck
  ASSERT_EQ(code, 0) << output;
  ASSERT_NE(output.find("Car_01"), std::string::npos) << output;
  EXPECT_GT(CheckSamples().withCar, 30) << "too few samples with a car to judge";
}

}  // namespace
