// A bonus level with content missing still plays to its end: without enemy cars the run ends on
// its own, a gauge without its needle still takes taps; each says once what is missing and the
// game is back at normal speed afterwards.
#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

class BonusBadContent : public FlowScenario {
 protected:
  fs::path CopyContent() {
    fs::path content = dir / "content";
    fs::copy(PLIMTOR_CONTENT_DIR, content, fs::copy_options::recursive);
    return content;
  }
  static Json Read(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
  }
  static int LogLines(const Json& dump, const std::string& text) {
    int n = 0;
    for (const auto& e : dump["log"]) n += e["message"].get<std::string>().find(text) != std::string::npos;
    return n;
  }
  // Plays the bonus level: the start prompt, a tap, then waits for the result and the next level.
  RunResult Play(const fs::path& content) {
    return Run({{{"set_prefs", {{"BonusLevelNumber", 5}}}}, Until("level_ready"), Wait(1.2),
                {{"click", "HoldToDriveArea"}}, Until("bonus_started", 5), Wait(0.5), {{"tap", true}},
                Until("level_complete", 80), {{"wait_realtime", 0.5}}, DumpStep("result.json"),
                {{"click", "NextLevelButton"}}, Until("level_ready"), Wait(0.3), DumpStep("next.json")},
               nullptr, "--content-dir " + content.string());
  }
};

TEST_F(BonusBadContent, ABonusLevelWithoutEnemyCarsEndsOnItsOwn) {
  fs::path content = CopyContent();
  fs::path file = content / "levels" / "Bonus_Level_0.json";
  Json level = Read(file);
  Json& children = level["children"];
  for (auto it = children.begin(); it != children.end(); ++it) {
    if ((*it)["name"] == "EnemyCars") {
      children.erase(it);
      break;
    }
  }
  std::ofstream(file) << level.dump();
  auto r = Play(content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json result = Dump("result.json");
  EXPECT_EQ(result["screens"], Json::array({7, 13, 15}));
  EXPECT_EQ(result["bonus"]["enemies"], Json::array());
  EXPECT_EQ(result["bonus"]["grade"], "");
  EXPECT_EQ(LogLines(result, "without enemy cars"), 1) << result["log"];
  EXPECT_EQ(Dump("next.json")["time_scale"], 1.0);
}

TEST_F(BonusBadContent, AGaugeWithoutItsNeedleStillTakesTaps) {
  fs::path content = CopyContent();
  fs::path file = content / "scenes" / "Game.json";
  Json scene = Read(file);
  bool emptied = false;
  for (Json& top : scene["children"]) {
    if (top["name"] != "Canvas") continue;
    for (Json& group : top["children"]) {
      if (group["name"] != "Screens") continue;
      for (Json& screen : group["children"]) {
        if (screen["name"] == "Scene_16") {
          screen["children"] = Json::array();
          emptied = true;
        }
      }
    }
  }
  ASSERT_TRUE(emptied);
  std::ofstream(file) << scene.dump();
  auto r = Play(content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json result = Dump("result.json");
  EXPECT_FALSE(result["bonus"]["needle"]);
  EXPECT_EQ(result["bonus"]["good_taps"].get<int>() + result["bonus"]["bad_taps"].get<int>(), 1);
  EXPECT_GT(result["bonus"]["crash_speed"].get<double>(), 0);
  EXPECT_EQ(LogLines(result, "without a needle"), 1) << result["log"];
  EXPECT_EQ(Dump("next.json")["time_scale"], 1.0);
}

}  // namespace
