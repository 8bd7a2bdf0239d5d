// The first frame of a level already frames its car: sampled frame by frame through the
// headless game as a level is first built and as it is rebuilt after a failure far down the road.
#include <string>

#include "../support/plimtor_process.h"

namespace {
using Json = nlohmann::json;

constexpr int kFrames = 120;  // one second at the headless 120 frames per second

struct Load {
  const char* what;
  Json before;  // the steps that lead to the level load
};

const Load kLoads[] = {
    {"the first start", Json::array()},
    {"a retry after failing down the road",
     Json::array({{{"until", "level_ready"}, {"timeout", 20}},
                  {{"wait", 1.0}},
                  {{"hold", true}},
                  {{"wait", 4.0}},
                  {{"call", "M_Game.GameFail"}},
                  {{"hold", false}},
                  {{"until", "screen:3"}, {"timeout", 20}},
                  {{"click", "RetryButton"}}})},
};

class LevelLoadFraming : public testsupport::TempDirTest, public ::testing::WithParamInterface<Load> {
 protected:
  LevelLoadFraming() : TempDirTest("plimtor-load-framing-") {}
  std::string Frame(int i) const { return "f" + std::to_string(i) + ".json"; }
};

double Distance(const Json& a, const Json& b) {
  double s = 0;
  for (int k = 0; k < 3; ++k) s += (a[k].get<double>() - b[k].get<double>()) * (a[k].get<double>() - b[k].get<double>());
  return std::sqrt(s);
}

TEST_P(LevelLoadFraming, TheFirstFrameWithTheLevelFramesItsCar) {
  Json steps = GetParam().before;
  for (int i = 0; i < kFrames; ++i) {
    steps.push_back({{"dump", Path(Frame(i))}});
    steps.push_back({{"wait", 1.0 / 120}});
  }
  steps.push_back({{"until", "level_ready"}, {"timeout", 20}});
  steps.push_back({{"dump", Path("settled.json")}});
  std::ofstream(Path("script.json")) << Json{{"steps", steps}}.dump();
  auto r = Plimtor("--script " + Path("script.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // The first sampled frame in which the new level stands (the old one, if any, is gone).
  int first = -1;
  for (int i = 0; i < kFrames && first < 0; ++i) {
    Json d = ReadJson(Frame(i));
    if (!d["level"].is_null() && d["screens"] == Json::array({4, 6, 14, 13, 18})) first = i;
  }
  ASSERT_GE(first, 0) << "no level within a second";
  Json d = ReadJson(Frame(first));
  Json settled = ReadJson("settled.json");
  const Json& screen = d["car"]["screen"];
  ASSERT_TRUE(screen.is_array()) << "the car is behind the camera";
  const double w = d["screen_size"][0], h = d["screen_size"][1];
  EXPECT_GT(screen[0].get<double>(), 0.2 * w);
  EXPECT_LT(screen[0].get<double>(), 0.8 * w);
  EXPECT_GT(screen[1].get<double>(), 0.15 * h);
  EXPECT_LT(screen[1].get<double>(), 0.85 * h);
  // Already where the start framing puts it: no swing in from elsewhere.
  EXPECT_LT(Distance(d["camera"]["position"], settled["camera"]["position"]), 0.1) << d["camera"];
  EXPECT_LT(Distance(d["camera"]["euler"], settled["camera"]["euler"]), 0.5) << d["camera"];
}

INSTANTIATE_TEST_SUITE_P(Loads, LevelLoadFraming, ::testing::ValuesIn(kLoads), [](const auto& info) {
  return std::string(info.index == 0 ? "FirstStart" : "RetryDownTheRoad");
});

}  // namespace
