// The bonus level played through the headless game: when it comes, how the taps on the gauge
// change the crash and its grade, and that slow motion ends with the level.
#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

class BonusScenario : public FlowScenario {
 protected:
  // A bonus level (the counter says it is due), the run started by the start prompt, then
  // taps with the needle where `taps` says, the dumps at the crash and at the result.
  RunResult Play(const std::vector<std::string>& taps, const std::string& tag, const Json& after = Json::array()) {
    Json steps = {{{"set_prefs", {{"BonusLevelNumber", 5}}}}, Until("level_ready"), Wait(1.2),
                  {{"click", "HoldToDriveArea"}}, Until("bonus_started", 5), Wait(0.3)};
    for (const auto& where : taps) {
      steps.push_back(Until("bonus_needle:" + where, 5));
      steps.push_back({{"tap", true}});
      steps.push_back(Wait(0.3));
    }
    steps.push_back(Until("bonus_crash", 40));
    steps.push_back(DumpStep(tag + "_crash.json"));
    steps.push_back(Until("level_complete", 20));
    steps.push_back({{"wait_realtime", 0.5}});
    steps.push_back(DumpStep(tag + "_result.json"));
    for (const auto& s : after) steps.push_back(s);
    return Run(steps);
  }
};

TEST_F(BonusScenario, TheBonusCounterDecidesWhenTheBonusLevelIsPlayed) {
  for (int counter : {4, 5, 6}) {
    auto r = Run({{{"set_prefs", {{"BonusLevelNumber", counter}}}}, Until("level_ready"), DumpStep("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Json d = Dump("d.json");
    const bool bonus = counter == 5;
    EXPECT_EQ(d["level"]["template"] == "levels/Bonus_Level_0", bonus) << counter << " " << d["level"]["template"];
    EXPECT_EQ(d["bonus"].is_null(), !bonus) << counter;
    if (bonus) {
      EXPECT_TRUE(d["bonus"]["needle"]);
      EXPECT_GE(d["bonus"]["enemies"].size(), 3u);
      for (const auto& e : d["bonus"]["enemies"]) EXPECT_TRUE(e["kinematic"]) << e;
    }
  }
}

TEST_F(BonusScenario, WellTimedTapsCrashFasterAndGradeBetterThanBadlyTimedOnes) {
  auto good = Play({"good", "good"}, "good");
  ASSERT_EQ(good.exitCode, 0) << good.output;
  fs::remove_all(Path("data"));  // the same level again, from a fresh record
  auto bad = Play({"bad"}, "bad");
  ASSERT_EQ(bad.exitCode, 0) << bad.output;
  Json g = Dump("good_crash.json")["bonus"], b = Dump("bad_crash.json")["bonus"];
  EXPECT_EQ(g["good_taps"], 2);
  EXPECT_EQ(b["bad_taps"], 1);
  EXPECT_GT(g["crash_speed"].get<double>(), 2 * b["crash_speed"].get<double>());
  const std::string order = "A+ B C D F";
  const std::string gg = g["grade"], bg = b["grade"];
  ASSERT_FALSE(gg.empty());
  EXPECT_TRUE(bg.empty() || order.find(gg) < order.find(bg)) << gg << " vs " << bg;
  // The well-timed run also met the enemies sooner.
  EXPECT_LT(Dump("good_crash.json")["unscaled_time"].get<double>(), Dump("bad_crash.json")["unscaled_time"].get<double>());

  // The crash slowed the game down; the result screen grades it and counts one level.
  Json result = Dump("good_result.json");
  EXPECT_LT(result["time_scale"].get<double>(), 0.1);
  EXPECT_EQ(result["screens"], Json::array({7, 13, 15}));
  EXPECT_EQ(result["texts"]["Grade0"], gg);
  EXPECT_EQ(result["texts"]["Grade1"], gg);
  EXPECT_EQ(result["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(result["prefs"]["BonusLevelNumber"], 6);
  // Kept in a variable: a range over a member of a temporary would read freed memory.
  const Json crash = Dump("good_crash.json");
  for (const auto& e : crash["bonus"]["enemies"]) EXPECT_TRUE(e["launched"]);
}

TEST_F(BonusScenario, TheNextLevelRunsAtNormalSpeedAgain) {
  auto r = Play({"good"}, "run", {{{"click", "NextLevelButton"}}, Until("level_ready"), Wait(0.5), DumpStep("next.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json next = Dump("next.json");
  EXPECT_EQ(next["time_scale"], 1.0);
  EXPECT_TRUE(next["bonus"].is_null());
  EXPECT_NE(next["level"]["template"], "levels/Bonus_Level_0");
  EXPECT_EQ(next["log"], Json::array());
}

TEST_F(BonusScenario, TheCaptionNamesTheBonusLevelAndTheNextLevelByItsNumberAgain) {
  auto r = Play({"good"}, "caption",
                {{{"click", "BonusLevelContinueButton"}}, Until("level_ready"), Wait(0.5), DumpStep("next.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // No regular level's number while the bonus level is played.
  const Json during = Dump("caption_crash.json")["texts"];
  EXPECT_EQ(during["BonusLevelCaption"], "Bonus Level");
  for (const auto& [name, text] : during.items()) {
    EXPECT_NE(text.get<std::string>().rfind("Level ", 0), 0u) << name << " shows " << text;
  }
  // Completed bonus levels count: the next level is the second.
  const Json after = Dump("next.json")["texts"];
  EXPECT_EQ(after["LevelText"], "Level 2");
  EXPECT_FALSE(after.contains("BonusLevelCaption"));
}

}  // namespace
