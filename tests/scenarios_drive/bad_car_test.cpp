// A car template that cannot be driven is named in the log and the game plays on with the next
// car that can be.
#include "drive_fixture.h"

namespace drivetest {
namespace {

class BadCar : public DriveScenario {
 protected:
  // A copy of the game's content whose first car has lost `component` from its root.
  std::string ContentWithout(const std::string& component) {
    fs::path content = dir / "content";
    fs::copy(PLIMTOR_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::path carFile = content / "cars" / "Car_00.json";
    Json car;
    {
      std::ifstream in(carFile);
      car = Json::parse(in);
    }
    Json kept = Json::array();
    for (const Json& c : car["components"]) {
      if (c["type"] != component) kept.push_back(c);
    }
    car["components"] = kept;
    std::ofstream(carFile) << car.dump();
    return content.string();
  }
};

TEST_F(BadCar, WithoutAPhysicsBodyTheNextCarsLevelStarts) {
  std::string content = ContentWithout("Rigidbody");
  RunResult r = RunScript({Wait(4.0), DumpStep("after.json")}, "--content-dir " + content);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json dump = Dump("after.json");
  EXPECT_FALSE(dump["level"].is_null()) << dump["level"];
  EXPECT_EQ(dump["prefs"]["CurrentlevelType"], 1) << dump["prefs"];
  bool named = false;
  for (const Json& entry : dump["log"]) {
    std::string message = entry["message"];
    if (entry["level"] == "error" && message.find("cars/Car_00") != std::string::npos &&
        message.find("physics body") != std::string::npos)
      named = true;
  }
  EXPECT_TRUE(named) << dump["log"];
}

TEST_F(BadCar, TheAutoplayBotDoesNotHangOnIt) {
  std::string content = ContentWithout("Rigidbody");
  RunResult r = RunCommand("--content-dir " + content + " --autoplay --levels 1 --max-seconds 90");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(Lines(r.output, "level").size(), 1u) << r.output;
  EXPECT_NE(Lines(r.output, "level")[0].find(" Car_01 "), std::string::npos) << r.output;
}

}  // namespace
}  // namespace drivetest
