// The car collection through the game: each completed level fills the next car's bar, the full
// bar opens the car and the next level is driven with it; a video fills one level's worth.
#include "../flow/flow_fixture.h"
#include "scenario_steps.h"

namespace {
using flowtest::FlowScenario;
using flowtest::Json;
using economytest::Steps;

// Leaves the game on the result screen with the next level not yet asked for, so a caller can dump
// the bar first and then add its own GameNextLevel step.
Json CompleteLevel() {
  return Json::array({FlowScenario::Until("level_ready"), FlowScenario::Call("M_Game.GameComplete"),
                      FlowScenario::Until("screen:2"), FlowScenario::Wait(0.2)});
}
}  // namespace

TEST_F(FlowScenario, CompletedLevelsFillTheBarAndOpenTheSecondCar) {
  Json next = Call("M_Game.GameNextLevel");
  // Each dump comes before GameNextLevel, while the result screen and its label are still up. With
  // no video available the bar moves by completed levels alone.
  auto r = Run(Steps({CompleteLevel(), DumpStep("1.json"), next, CompleteLevel(), DumpStep("2.json"), next,
                      CompleteLevel(), DumpStep("3.json"), next, Until("level_ready"), DumpStep("4.json")}),
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Three levels open this car, so the bar goes 1/3, 2/3, 3/3 and the label rounds to 33, 67 and
  // 100.
  const char* labels[] = {"%33 Unlocked!", "%67 Unlocked!", "%100 Unlocked!"};
  for (int i = 0; i < 3; ++i) {
    Json d = Dump(std::to_string(i + 1) + ".json");
    EXPECT_EQ(d["texts"]["PercentText"], labels[i]) << i;
    EXPECT_EQ(d["economy"]["collection"]["shown_silhouette"], 0) << i;
    EXPECT_NEAR(d["economy"]["collection"]["fill"].get<double>(), (i + 1) / 3.0, 1e-3) << i;
    EXPECT_EQ(d["screens"], Json::array({7, 8, 2})) << i;
  }
  Json d4 = Dump("4.json");
  // The opened car has to show in three places that must agree: the stored type, the level's
  // template and the car that is driven.
  EXPECT_EQ(d4["prefs"]["CurrentlevelType"], 1);
  EXPECT_EQ(d4["level"]["template"], "levels/Car_01_Level_0");
  EXPECT_EQ(d4["car"]["name"], "Car_01");
}

// The completed level gives the first third and the video the second, so the label goes from 33 to
// 67 and LevelNumber from 1 to 2.
TEST_F(FlowScenario, AWatchedVideoFillsOneLevelsWorthAndCountsAsALevel) {
  auto r = Run(Steps({CompleteLevel(), DumpStep("offer.json"), {{"click", "FillFasterButton"}}, Wait(1.3),
                      DumpStep("after.json")}),
               {{"rewarded_available", true}, {"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json offer = Dump("offer.json");
  EXPECT_EQ(offer["texts"]["RewardedFillFasterPercentText"], "Get more %33");
  EXPECT_EQ(offer["prefs"]["LevelNumber"], 1);
  Json after = Dump("after.json");
  EXPECT_EQ(after["prefs"]["LevelNumber"], 2);
  EXPECT_EQ(after["texts"]["PercentText"], "%67 Unlocked!");
  EXPECT_FALSE(after["texts"].contains("RewardedFillFasterPercentText")) << "the offer is gone";
}

// The waits and the click match the watched case; with the video closed, neither the level number
// nor the bar may move, and the offer stays for another try.
TEST_F(FlowScenario, AClosedVideoLeavesTheBarAndTheOffer) {
  auto r = Run(Steps({CompleteLevel(), {{"click", "FillFasterButton"}}, Wait(1.3), DumpStep("after.json")}),
               {{"rewarded_available", true}, {"rewarded_result", "closed"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json after = Dump("after.json");
  EXPECT_EQ(after["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(after["texts"]["PercentText"], "%33 Unlocked!");
  EXPECT_EQ(after["texts"]["RewardedFillFasterPercentText"], "Get more %33");
}

TEST_F(FlowScenario, ACarOfTheCollectionWithoutATemplateIsReplacedByTheFirstCar) {
  namespace fs = std::filesystem;
  // The content is copied first so that removing a car leaves the game's own files untouched for
  // other tests.
  fs::copy(PLIMTOR_CONTENT_DIR, Path("content"), fs::copy_options::recursive);
  fs::remove(Path("content/cars/Car_01.json"));
  // Starting at LevelNumber 2, one completed level makes 3, the point at which the second car
  // would open.
  auto r = Run(Steps({{{"set_prefs", {{"LevelNumber", 2}}}}, CompleteLevel(), Call("M_Game.GameNextLevel"),
                      Until("level_ready"), DumpStep("d.json")}),
               {{"rewarded_available", false}}, "--content-dir " + Path("content"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["prefs"]["LevelNumber"], 3);
  EXPECT_EQ(d["prefs"]["CurrentlevelType"], 0);
  EXPECT_EQ(d["car"]["name"], "Car_00");
  bool named = false;
  // Each log entry is searched in its serialized form, so the missing car's path is found in
  // whichever field holds it.
  for (const auto& line : d["log"]) named |= line.dump().find("cars/Car_01") != std::string::npos;
  EXPECT_TRUE(named) << d["log"].dump();
}

TEST_F(FlowScenario, ANextLevelTakenBeforeTheBarHasFilledIsNotCoveredByTheProgressScreen) {
  auto r = Run({Until("level_ready"), Call("M_Game.GameComplete"), Until("screen:7"), Call("M_Game.GameNextLevel"),
                Until("level_ready"), Wait(2.5), DumpStep("d.json")},
               {{"rewarded_available", true}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Dump("d.json")["screens"], Json::array({4, 6, 14, 13, 18}));
}
