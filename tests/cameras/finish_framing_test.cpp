// A car held through the finish and beyond: the camera never passes through the finish gate or
// into the car, the car stays on screen, and it comes to rest on the end road without rolling back. Sampled
// through the headless game for a saloon, the trucks and the fastest car.
#include <cmath>
#include <cstdio>
#include <string>

#include "../support/plimtor_process.h"

namespace {
using Json = nlohmann::json;

constexpr int kSamples = 600;
constexpr double kSampleSeconds = 0.05;
// The gate's banner tops out this high above the road; its posts stand this far from the middle.
constexpr double kGateTop = 5.5, kGateHalfWidth = 4.0;
// Closer than this to the car's middle, the camera is in or against its body.
constexpr double kCarReach = 3.0;

class FinishFraming : public testsupport::TempDirTest, public ::testing::WithParamInterface<int> {
 protected:
  FinishFraming() : TempDirTest("plimtor-finish-framing-") {}
  std::string Sample(int i) const { return "s" + std::to_string(i) + ".json"; }
};

TEST_P(FinishFraming, TheCarStaysInViewAndComesToRestOnTheEndRoad) {
  Json steps = Json::array({{{"until", "level_ready"}, {"timeout", 20}},
                            {{"set_prefs", {{"CurrentlevelType", GetParam()}}}},
                            {{"call", "M_Level.CreateLevel"}},
                            {{"wait", 0.2}},
                            {{"until", "level_ready"}, {"timeout", 20}},
                            {{"wait", 1.0}},
                            {{"hold", true}}});
  for (int i = 0; i < kSamples; ++i) {
    steps.push_back({{"wait", kSampleSeconds}});
    steps.push_back({{"dump", Path(Sample(i))}});
  }
  std::ofstream(Path("script.json")) << Json{{"steps", steps}}.dump();
  auto r = Plimtor("--script " + Path("script.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  int finish = -1;
  for (int i = 0; i < kSamples && finish < 0; ++i) {
    if (ReadJson(Sample(i))["level"]["complete"].get<bool>()) finish = i;
  }
  ASSERT_GE(finish, 0) << "the held car never finished";
  Json atFinish = ReadJson(Sample(finish));
  const Json gate = atFinish["ending"]["finish_position"];
  // Along the road at the finish: the direction the car crossed the line in.
  double fx = atFinish["car"]["velocity"][0], fz = atFinish["car"]["velocity"][2];
  const double length = std::hypot(fx, fz);
  ASSERT_GT(length, 1.0);
  fx /= length;
  fz /= length;
  auto along = [&](const Json& p) { return (p[0].get<double>() - gate[0].get<double>()) * fx + (p[2].get<double>() - gate[2].get<double>()) * fz; };
  auto across = [&](const Json& p) { return (p[0].get<double>() - gate[0].get<double>()) * fz - (p[2].get<double>() - gate[2].get<double>()) * fx; };

  double cameraBefore = along(ReadJson(Sample(std::max(0, finish - 40)))["camera"]["position"]);
  double furthest = -1e9;
  for (int i = std::max(0, finish - 40); i < kSamples; ++i) {
    Json d = ReadJson(Sample(i));
    SCOPED_TRACE("t = " + std::to_string(d["time"].get<double>()));
    const Json& camera = d["camera"]["position"];
    const double cameraAlong = along(camera);
    if ((cameraBefore < 0) != (cameraAlong < 0)) {
      const bool throughTheFrame = camera[1].get<double>() < gate[1].get<double>() - 2.0 + kGateTop &&
                                   std::abs(across(camera)) < kGateHalfWidth;
      EXPECT_FALSE(throughTheFrame) << "the camera passes through the gate at " << camera;
    }
    cameraBefore = cameraAlong;
    if (i < finish) continue;
    const Json& screen = d["car"]["screen"];
    ASSERT_TRUE(screen.is_array()) << "the car is behind the camera";
    EXPECT_TRUE(screen[0] >= 0 && screen[0] <= d["screen_size"][0] && screen[1] >= 0 && screen[1] <= d["screen_size"][1])
        << "the car is off screen at " << screen;
    // Never inside or against the car: its far end is within 3 of its middle for every car.
    double toCar = 0;
    for (int k = 0; k < 3; ++k) toCar += std::pow(camera[k].get<double>() - d["car"]["position"][k].get<double>(), 2);
    EXPECT_GT(std::sqrt(toCar), kCarReach) << "the camera is in the car at " << camera;
    const double carAlong = along(d["car"]["position"]);
    // Rolling on or resting, never back towards the finish.
    EXPECT_GE(carAlong, furthest - 0.5);
    furthest = std::max(furthest, carAlong);
  }
  Json last = ReadJson(Sample(kSamples - 1));
  EXPECT_LT(last["car"]["speed"].get<double>(), 0.5) << "still rolling";
  EXPECT_GT(along(last["car"]["position"]), 0.0);
  EXPECT_GT(last["car"]["position"][1].get<double>(), -1.0) << "fell off the end road";
}

INSTANTIATE_TEST_SUITE_P(Cars, FinishFraming, ::testing::Values(0, 1, 16, 21));

}  // namespace
