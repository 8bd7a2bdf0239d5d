// The end-of-road nitro played through the headless game: the end road switches it on, four
// taps fire it and the car goes faster and further than without them.
#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

class NitroScenario : public FlowScenario {
 protected:
  // Drives the first level to its end road, then the given steps once the nitro is on, then
  // dumps the state while the nitro would push and once the run is over.
  RunResult Play(const Json& onNitro, const std::string& tag, int nitroLevel = 0) {
    Json steps = {{{"set_prefs", {{"NitroLevel", nitroLevel}}}}, Until("level_ready"), Wait(1.0),
                  {{"click", "HoldToDriveArea"}}, {{"hold", true}}, Until("nitro_on", 120), DumpStep(tag + "_on.json")};
    for (const auto& s : onNitro) steps.push_back(s);
    steps.push_back(Wait(2.2));
    steps.push_back(DumpStep(tag + "_push.json"));
    steps.push_back(Until("screen:7", 30));
    steps.push_back(DumpStep(tag + "_end.json"));
    return Run(steps);
  }
  static Json Tap() { return {{"click", "ButtonTapTapTap"}}; }
};

TEST_F(NitroScenario, FourTapsFireTheNitroAndTheCarGoesFasterAndFurther) {
  auto tapped = Play({Tap(), Wait(0.05), Tap(), Wait(0.05), Tap(), Wait(0.05), Tap()}, "tapped");
  ASSERT_EQ(tapped.exitCode, 0) << tapped.output;
  fs::remove_all(Path("data"));  // the same level again, from a fresh record
  auto plain = Play(Json::array(), "plain");
  ASSERT_EQ(plain.exitCode, 0) << plain.output;

  Json on = Dump("tapped_on.json");
  EXPECT_TRUE(on["nitro"]["on"]);
  EXPECT_FALSE(on["nitro"]["fired"]);
  EXPECT_EQ(on["screens"], Json::array({9, 13}));

  Json t = Dump("tapped_push.json"), p = Dump("plain_push.json");
  EXPECT_TRUE(t["nitro"]["fired"]);
  EXPECT_EQ(t["nitro"]["taps"], 4);
  EXPECT_FALSE(p["nitro"]["fired"]);
  EXPECT_GT(t["car"]["speed"].get<double>(), p["car"]["speed"].get<double>() + 5);
  EXPECT_GT(t["nitro"]["pushed_speed"].get<double>(), 10);
  // The push carried the car further down the end road.
  EXPECT_GT(Dump("tapped_end.json")["car"]["position"][2].get<double>(),
            Dump("plain_end.json")["car"]["position"][2].get<double>() + 10);
  EXPECT_EQ(Dump("tapped_end.json")["log"], Json::array());
}

TEST_F(NitroScenario, TheNitroUpgradePushesHarder) {
  const Json taps = {Tap(), Wait(0.05), Tap(), Wait(0.05), Tap(), Wait(0.05), Tap()};
  auto base = Play(taps, "level0", 0);
  ASSERT_EQ(base.exitCode, 0) << base.output;
  fs::remove_all(Path("data"));
  auto upgraded = Play(taps, "level2", 2);
  ASSERT_EQ(upgraded.exitCode, 0) << upgraded.output;
  // The push of the whole drain, level 2 of the upgrade table against level 0 (1 and 2 there).
  const double p0 = Dump("level0_end.json")["nitro"]["pushed_speed"].get<double>();
  const double p2 = Dump("level2_end.json")["nitro"]["pushed_speed"].get<double>();
  EXPECT_GT(p0, 10);
  EXPECT_NEAR(p2 / p0, 2.0, 0.05);
}

TEST_F(NitroScenario, TapsFasterThanFramesChargeFourQuartersAndFireOnce) {
  // Eight taps within one frame: the bar fills with the first four, the rest are ignored.
  Json burst = Json::array();
  for (int i = 0; i < 8; ++i) burst.push_back({{"call", "M_Nitro.TapTapTap"}});
  auto r = Play(burst, "burst");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("burst_push.json");
  EXPECT_EQ(d["nitro"]["taps"], 4);
  EXPECT_EQ(d["nitro"]["charge"], -1.0);
  EXPECT_TRUE(d["nitro"]["fired"]);
}

TEST_F(NitroScenario, TapsBeforeTheEndRoadDoNothing) {
  auto r = Run({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, {{"hold", true}}, Wait(2),
                {{"call", "M_Nitro.TapTapTap"}}, {{"call", "M_Nitro.TapTapTap"}}, Wait(1), DumpStep("early.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("early.json");
  EXPECT_FALSE(d["nitro"]["on"]);
  EXPECT_EQ(d["nitro"]["taps"], 0);
  EXPECT_EQ(d["nitro"]["charge"], 0.0);
}

}  // namespace
