// Broken level and car templates: the game names the file, plays the next level that can be
// built and keeps the player's counters; with nothing buildable the bot says so and stops.
#include <filesystem>

#include "hardening_fixture.h"

namespace hardening {
namespace {
namespace fs = std::filesystem;

class BadContentTest : public HardeningTest {
 protected:
  // A copy of the game's content to break.
  void SetUp() override {
    HardeningTest::SetUp();
    fs::copy(PLIMTOR_CONTENT_DIR, Path("content"), fs::copy_options::recursive);
  }
  std::string Content(const std::string& file) { return Path("content/" + file); }
  void Break(const std::string& file, const std::string& text) { std::ofstream(Content(file), std::ios::trunc) << text; }
  testsupport::ProcessResult Autoplay(int levels) {
    return Run("--content-dir " + Path("content") + " --autoplay --levels " + std::to_string(levels));
  }
  std::string Log() { return ReadText("data/engine.log"); }
};

TEST_F(BadContentTest, ALevelThatCannotBeBuiltIsNamedAndTheNextOneIsPlayed) {
  const std::string level = "levels/Car_00_Level_0.json";
  std::string original = ReadText("content/" + level);
  struct Case {
    const char* what;
    std::string text;
    bool remove;
  };
  const Case cases[] = {
      {"missing", "", true},
      {"truncated", original.substr(0, original.size() / 2), false},
      {"overflowing number", R"({"name": "Car_00_Level_0", "position": [1e999, 0, 0]})", false},
      {"not an object", "[1, 2, 3]", false},
  };
  for (const auto& c : cases) {
    fs::remove_all(Path("data"));
    if (c.remove) fs::remove(Content(level));
    else Break(level, c.text);
    auto r = Autoplay(2);
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.output;
    // Both levels are the second of the car's list: the broken first one is skipped each time,
    // while the counters move on as usual.
    EXPECT_TRUE(Contains(r.output, "level 0 levels/Car_00_Level_1 Car_00 complete")) << c.what << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, "level 1 levels/Car_00_Level_1 Car_00 complete")) << c.what << "\n" << r.output;
    EXPECT_TRUE(Contains(Log(), Content(level))) << c.what << "\n" << Log();
  }
}

TEST_F(BadContentTest, AFieldOfTheWrongTypeIsReportedAndTheLevelStillPlays) {
  const std::string level = "levels/Car_00_Level_0.json";
  Json j = ReadJson("content/" + level);
  j["components"][0]["WaypointCircuit"] = 12;  // a reference given as a number
  j["children"][0]["components"][0]["closed"] = "no";
  j["children"][0]["position"] = {"a", 0, 0};
  Break(level, j.dump());
  auto r = Autoplay(1);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "level 0 levels/Car_00_Level_0 Car_00")) << r.output;
  EXPECT_TRUE(Contains(Log(), "levels/Car_00_Level_0:Roads] Field \"closed\": expected a number")) << Log();
  EXPECT_TRUE(Contains(Log(), "Field \"position\": element 0 is not a number")) << Log();
}

TEST_F(BadContentTest, ACarThatCannotBeBuiltGivesWayToTheNextCar) {
  Break("cars/Car_00.json", "{\"name\": \"Car_00\", ");
  auto r = Autoplay(1);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "level 0 levels/Car_01_Level_0 Car_01")) << r.output;
  EXPECT_TRUE(Contains(Log(), Content("cars/Car_00.json"))) << Log();
}

// The collection reads the templates of the cars it opens later in the background: a broken one is
// still named within the first moments of play, and the first car's level plays as ever.
TEST_F(BadContentTest, ABrokenCarTheCollectionOpensLaterIsNamedAtTheStart) {
  Break("cars/Car_05.json", "{\"name\": ");
  auto r = Run("--content-dir " + Path("content") + " --max-seconds 1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Contains(Log(), "Car Car_05 opens in CarOpeningOrder but has no template cars/Car_05")) << Log();
  auto played = Autoplay(1);
  EXPECT_TRUE(Contains(played.output, "level 0 levels/Car_00_Level_0 Car_00 complete")) << played.output;
}

TEST_F(BadContentTest, WithNothingBuildableTheBotStopsAndSaysSo) {
  for (const auto& e : fs::directory_iterator(Path("content/levels"))) {
    if (e.path().filename() != "catalogue.json") Break("levels/" + e.path().filename().string(), "{");
  }
  auto r = Autoplay(1);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "autoplay: no level was ready to drive")) << r.output;
  EXPECT_TRUE(Contains(Log(), "No level of the catalogue can be built")) << Log();
}

}  // namespace
}  // namespace hardening

namespace hardening {
namespace {

TEST_F(BadContentTest, PhysicsValuesTheSimulationRefusesAreReportedAndReplaced) {
  struct Case {
    const char* component;
    const char* field;
    std::string value;  // as written in the template
  };
  const Case cases[] = {
      {"Rigidbody", "mass", "0"},
      {"Rigidbody", "mass", "-1250"},
      {"Rigidbody", "mass", "1e-9"},
      {"Rigidbody", "mass", "1e39"},
      {"Rigidbody", "angularDrag", "-3"},
  };
  const std::string original = ReadText("content/cars/Car_00.json");
  for (const auto& c : cases) {
    fs::remove_all(Path("data"));
    Json car = Json::parse(original);
    for (Json& component : car["components"]) {
      if (component["type"] == c.component) component[c.field] = 1;  // marker, replaced below
    }
    std::string text = car.dump();
    const std::string marker = std::string("\"") + c.field + "\":1";
    ASSERT_NE(text.find(marker), std::string::npos);
    text.replace(text.find(marker), marker.size(), std::string("\"") + c.field + "\":" + c.value);
    Break("cars/Car_00.json", text);
    auto r = Autoplay(1);
    const std::string what = std::string(c.field) + " = " + c.value;
    EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, "level 0 ")) << what << "\n" << r.output;
    EXPECT_FALSE(Contains(r.output, "non-finite")) << what << "\n" << r.output;
    EXPECT_TRUE(Contains(Log(), "[cars/Car_00:Car_00] Field \"" + std::string(c.field) + "\"")) << what << "\n" << Log();
  }
}

}  // namespace
}  // namespace hardening
