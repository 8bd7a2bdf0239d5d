// Levels whose ending pieces are broken still end: a level without a finish box, and an end road
// that stops short so the car rolls off its end. Each says once what was wrong and keeps the
// counters. The content is a copy of the game's with one piece changed.
#include <filesystem>

#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

class BrokenEnding : public FlowScenario {
 protected:
  void SetUp() override {
    FlowScenario::SetUp();
    fs::copy(PLIMTOR_CONTENT_DIR, Path("content"), fs::copy_options::recursive);
  }
  void Edit(const std::string& file, const std::function<void(Json&)>& change) {
    Json j = ReadJson("content/" + file);
    change(j);
    std::ofstream(Path("content/" + file)) << j.dump(1);
  }
  RunResult RunOnCopy(const Json& steps) { return Run(steps, nullptr, "--content-dir " + Path("content")); }

  static int Warnings(const Json& dump, const std::string& part) {
    int n = 0;
    for (const auto& e : dump["log"]) n += e["message"].get<std::string>().find(part) != std::string::npos;
    return n;
  }
};

TEST_F(BrokenEnding, ALevelWithoutAFinishBoxStillEndsWithItsCounters) {
  // The finish piece of the first level swapped for a plain straight of the same length.
  Edit("levels/Car_00_Level_0.json", [](Json& level) {
    for (Json& road : level["children"][0]["children"]) {
      if (road.value("template", "") == "pieces/Finish_20") road["template"] = "pieces/Straight_20";
    }
  });
  auto r = RunOnCopy({Until("level_ready"), Call("M_Game.HandClose"), {{"hold", true}}, Wait(3),
                      Call("M_Game.GameComplete"), {{"hold", false}}, Until("screen:7", 30), DumpStep("result.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json result = Dump("result.json");
  EXPECT_EQ(Warnings(result, "no finish box"), 1) << result["log"];
  EXPECT_EQ(result["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(result["ending"]["distance"], 0);
  EXPECT_FALSE(result["ending"]["flags"]["shown"].get<bool>());
  EXPECT_EQ(result["screens"], Json::array({7, 8}));
}

TEST_F(BrokenEnding, ACarRollingOffAShortEndRoadEndsTheLevelWhereItLeft) {
  // Only the first 25 units of the end road carry the car.
  Edit("pieces/EndRoad_00.json", [](Json& road) {
    Json kept = Json::array();
    int colliders = 0;
    for (Json& c : road["components"]) {
      if (c["type"] != "BoxCollider" || colliders++ == 0) kept.push_back(c);
    }
    road["components"] = kept;
  });
  auto r = RunOnCopy({Until("level_ready"), Call("M_Game.HandClose"), {{"hold", true}},
                      Until("level_complete", 120), {{"hold", false}}, Until("screen:7", 40), DumpStep("result.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json result = Dump("result.json");
  EXPECT_EQ(Warnings(result, "left the end road"), 1) << result["log"];
  const int distance = result["ending"]["distance"];
  EXPECT_GT(distance, 15);
  EXPECT_LT(distance, 40);
  EXPECT_EQ(result["prefs"]["LevelEndBestDistance"], distance);
  EXPECT_EQ(result["prefs"]["LevelNumber"], 1);
  EXPECT_TRUE(result["ending"]["flags"]["shown"].get<bool>());
}

}  // namespace
