// The game in debug mode: the level type typed into the debug field picks the next car, and the
// debug panel shows the loaded level.
#include <filesystem>
#include <fstream>

#include "flow_fixture.h"

using namespace flowtest;

namespace {
// A copy of the game's content whose scene turns debug mode on with `typed` in the level type
// field (as the field would hold it after editing).
std::string DebugContent(const fs::path& dir, const std::string& typed) {
  fs::path content = dir / "content";
  fs::copy(PLIMTOR_CONTENT_DIR, content, fs::copy_options::recursive);
  fs::path scenePath = content / "scenes" / "Game.json";
  Json scene = Json::parse(std::ifstream(scenePath));
  auto edit = [&](Json& node, auto& self) -> void {
    for (Json& c : node["components"]) {
      if (c["type"] == "M_AB" || c["type"] == "M_Debug") c["IsDebug"] = true;
      if (c["type"] == "InputField") c["text"] = typed;
      if (c["type"] == "Text" && node["name"] == "CurrentlevelTypeDebugText") c["text"] = typed;
    }
    if (node.contains("children")) {
      for (Json& child : node["children"]) self(child, self);
    }
  };
  edit(scene, edit);
  std::ofstream(scenePath) << scene.dump();
  return content.string();
}
}  // namespace

TEST_F(FlowScenario, TheTypedLevelTypeChoosesTheCar) {
  const std::string content = DebugContent(dir, "3");
  auto r = Run({Until("level_ready"), DumpStep("a.json")}, nullptr, "--content-dir " + content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json a = Dump("a.json");
  EXPECT_EQ(a["prefs"]["CurrentlevelType"], 3);
  EXPECT_EQ(a["level"]["car"], "Car_03");
  EXPECT_EQ(a["texts"]["DebugLevelText"], a["level"]["name"]);
}

TEST_F(FlowScenario, ATypedValueOutsideTheTypesKeepsTheChosenOne) {
  const std::string content = DebugContent(dir, "-");
  auto r = Run({Until("level_ready"), DumpStep("a.json")}, nullptr, "--content-dir " + content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json a = Dump("a.json");
  EXPECT_EQ(a["prefs"]["CurrentlevelType"], 0);  // a fresh record starts with the first car
  EXPECT_EQ(a["level"]["car"], "Car_00");
}
