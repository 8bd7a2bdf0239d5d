// The car's sound through the game binary: the world is silent until the player holds, then the
// engine's pitch rises with its revolutions and the tyres roll on the road's ground.
#include "../flow/flow_fixture.h"

namespace {

using flowtest::FlowScenario;
using flowtest::Json;
using flowtest::RunResult;

Json Playing(const Json& dump, const std::string& object) {
  for (const auto& s : dump["audio"]["playing"]) {
    if (s["object"] == object) return s;
  }
  return nullptr;
}

class CarSoundScenario : public FlowScenario {};

TEST_F(CarSoundScenario, EnginePitchFollowsTheRevolutionsWhileDriving) {
  Json steps = Json::array({Until("level_ready"), DumpStep("parked.json"), Call("M_Game.HandClose"),
                            {{"hold", true}}});
  for (int i = 0; i < 4; ++i) {
    steps.push_back(Wait(0.8));
    steps.push_back(DumpStep("held" + std::to_string(i) + ".json"));
  }
  RunResult r = Run(steps);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  Json parked = Dump("parked.json");
  EXPECT_EQ(parked["audio"]["device"], "silent");
  // Nobody drives yet: the listener is far above the camera, so the running engine is not heard.
  Json idle = Playing(parked, "Engine");
  ASSERT_FALSE(idle.is_null()) << parked["audio"];
  EXPECT_EQ(idle["clip"], "engine_loop");
  EXPECT_EQ(idle["gain"], 0.0);

  double lastRpm = -1, lastPitch = -1;
  int rises = 0;
  for (int i = 0; i < 4; ++i) {
    Json d = Dump("held" + std::to_string(i) + ".json");
    Json engine = Playing(d, "Engine");
    ASSERT_FALSE(engine.is_null()) << i;
    const double rpm = d["car"]["rpm"].get<double>();
    const double pitch = engine["pitch"].get<double>();
    // Pitch 0.5 at the lowest revolutions (800) to 1.5 at the highest (7000).
    EXPECT_NEAR(pitch, 0.5 + std::clamp((rpm - 800) / 6200, 0.0, 1.0), 0.02) << i;
    EXPECT_GT(engine["gain"].get<double>(), 0.1) << i;
    if (rpm > lastRpm + 100) rises += pitch > lastPitch;
    lastRpm = rpm;
    lastPitch = pitch;
    Json tyres = Playing(d, "Wheels");
    ASSERT_FALSE(tyres.is_null()) << i;
    EXPECT_EQ(tyres["clip"].get<std::string>().rfind("tyre_", 0), 0u) << tyres;
  }
  EXPECT_GE(rises, 2);
  EXPECT_GT(lastPitch, 0.9);
}

}  // namespace
