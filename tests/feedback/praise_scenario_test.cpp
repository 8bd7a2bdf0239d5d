// Praise through the game binary: driving the first level cleanly past an obstacle raises a
// praise word in the device language, felt as a short vibration when vibration is on.
#include "../flow/flow_fixture.h"

namespace {

using flowtest::FlowScenario;
using flowtest::Json;
using flowtest::RunResult;

struct PraiseCase {
  const char* language;
  std::vector<std::string> words;
};

class PraiseScenario : public FlowScenario, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseScenario, ACleanPassRaisesAPraiseWord) {
  const PraiseCase& c = GetParam();
  // The second level of the first car has an obstacle the driver passes without a touch.
  RunResult r = Run(Json::array({{{"set_prefs", {{"HAPTIC", 1}, {"LevelTeypeNumber_0", 1}}}}, Until("level_ready"), Call("M_Game.HandClose"),
                                 {{"hold", true}}, Until("praise", 40), Wait(0.6), DumpStep("praised.json")}),
                    nullptr, std::string("--language \"") + c.language + "\"");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("praised.json");
  ASSERT_TRUE(d["texts"].contains("TextFeedback")) << d["texts"];
  const std::string word = d["texts"]["TextFeedback"];
  EXPECT_NE(std::find(c.words.begin(), c.words.end(), word), c.words.end()) << word;
  bool felt = false;
  for (const auto& h : d["haptics"]) felt = felt || h == Json({{"kind", "vibrate"}, {"ms", 20}});
  EXPECT_TRUE(felt) << d["haptics"];
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PraiseScenario,
    ::testing::Values(PraiseCase{"English", {"Perfect!", "Smooth!", "Near miss!", "Confident!", "Bold!", "Amazing!",
                                             "Wow!", "Nice!"}},
                      PraiseCase{"Japanese", {"パーフェクト！", "スムーズ！", "ギリギリ！", "自信満々！", "大胆！",
                                              "すごい！", "ワオ！", "ナイス！"}}),
    [](const auto& info) { return std::string(info.param.language); });

}  // namespace
