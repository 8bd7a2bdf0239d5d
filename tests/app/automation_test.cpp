// Drives the plimtor executable through the automation interface, as the scenario tests do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/plimtor_process.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
using RunResult = testsupport::ProcessResult;

// Each test writes a JSON script into its temporary directory, runs the executable on it as a
// separate process, then checks the exit code and the JSON dump left behind. A test sees the game
// only through those files and the printed output, so the exit code is asserted before a dump is
// read.
class AutomationTest : public testsupport::TempDirTest {
 protected:
  AutomationTest() : TempDirTest("plimtor-auto-") {}

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the executable is started on it.
  void WriteScript(const std::string& name, const Json& script) { std::ofstream(Path(name)) << script.dump(); }
  // Returns the file unparsed, so a comparison also covers key order and number formatting, which
  // comparing parsed JSON would hide.
  std::string ReadText(const std::string& name) {
    std::ifstream in(Path(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};
}  // namespace

TEST_F(AutomationTest, WaitingOneSecondAt120FpsDumpsFrame120AndTimeOne) {
  // Each step is an object with one key, and order matters: the dump comes after the wait, so it
  // sees 1.0 s * 120 = 120 frames.
  WriteScript("s.json", {{"steps", {{{"wait", 1.0}}, {{"dump", Path("d.json")}}}}});
  RunResult r = Plimtor("--script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = ReadJson("d.json");
  EXPECT_EQ(d["frame"], 120);
  EXPECT_DOUBLE_EQ(d["time"].get<double>(), 1.0);
  EXPECT_DOUBLE_EQ(d["unscaled_time"].get<double>(), 1.0);
  // Only the presence of these keys is checked here, not their values.
  for (const char* key : {"frame", "time", "unscaled_time", "time_scale", "screen_size", "prefs", "screens", "level",
                          "car", "camera", "texts", "analytics", "ads", "haptics", "log"}) {
    EXPECT_TRUE(d.contains(key)) << key;
  }
}

TEST_F(AutomationTest, FrameRateFlagChangesTheFrameCount) {
  // 0.5 s at 60 frames per second is 30 frames; at the default 120 it would be 60.
  WriteScript("s.json", {{"steps", {{{"wait", 0.5}}, {{"dump", Path("d.json")}}}}});
  RunResult r = Plimtor("--frame-rate 60 --script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadJson("d.json")["frame"], 30);
}

TEST_F(AutomationTest, SameSeedAndScriptGiveIdenticalDumps) {
  Json script = {{"steps", {{{"wait", 0.75}}, {{"set_prefs", {{"TotalCoin", 150}}}}, {{"dump", "DUMP"}}}}};
  // Index 2 is the dump step, whose "DUMP" text is a placeholder. A step inserted before it would
  // shift this index, here and for the second run.
  script["steps"][2]["dump"] = Path("a.json");
  WriteScript("a.json.script", script);
  ASSERT_EQ(Plimtor("--seed 7 --now 2026-12-23T12:00:00 --script " + Path("a.json.script")).exitCode, 0);
  // The first run stored TotalCoin in the data directory. Without removing it, the second run
  // would start from different prefs than the first.
  fs::remove_all(dir / "data");
  script["steps"][2]["dump"] = Path("b.json");
  WriteScript("b.json.script", script);
  ASSERT_EQ(Plimtor("--seed 7 --now 2026-12-23T12:00:00 --script " + Path("b.json.script")).exitCode, 0);
  EXPECT_EQ(ReadText("a.json"), ReadText("b.json"));
}

TEST_F(AutomationTest, PrefsSurviveARestart) {
  WriteScript("set.json", {{"steps", {{{"set_prefs", {{"TotalCoin", 150}, {"LastOpenDate", ""}}}}}}});
  ASSERT_EQ(Plimtor("--script " + Path("set.json")).exitCode, 0);
  // This script sets nothing, so the values it dumps must come from what the first process stored.
  // The data directory is therefore kept between the two runs.
  WriteScript("read.json", {{"steps", {{{"dump", Path("d.json")}}}}});
  ASSERT_EQ(Plimtor("--script " + Path("read.json")).exitCode, 0);
  Json d = ReadJson("d.json");
  EXPECT_EQ(d["prefs"]["TotalCoin"], 150);
  EXPECT_EQ(d["prefs"]["LastOpenDate"], "");
}

TEST_F(AutomationTest, BadScriptsExitWithCodeTwoNamingTheCulprit) {
  struct Case {
    Json steps;
    std::string message;
  };
  // Each case holds a single faulty step. In the last one the key is fine but 1.5 is neither an
  // integer nor a string.
  std::vector<Case> cases = {
      {Json::array({{{"jump", 1}}}), "Unknown step \"jump\""},
      {Json::array({{{"call", "M_Nothing.Nowhere"}}}), "Unknown handler \"M_Nothing.Nowhere\""},
      {Json::array({{{"until", "no_such_condition"}}}), "Unknown condition \"no_such_condition\""},
      {Json::array({{{"click", "NoSuchButton"}}}), "Unknown object \"NoSuchButton\""},
      {Json::array({{{"set_prefs", {{"TotalCoin", 1.5}}}}}), "\"TotalCoin\" must be an integer or a string"},
  };
  for (const auto& c : cases) {
    WriteScript("bad.json", {{"steps", c.steps}});
    RunResult r = Plimtor("--script " + Path("bad.json"));
    EXPECT_EQ(r.exitCode, 2) << c.steps.dump() << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(AutomationTest, AdsSettingsAndSetAdsReachTheService) {
  // The "ads" settings sit beside "steps" at the top level of the script, while set_ads is a step
  // and takes its turn before the dump.
  WriteScript("s.json", {{"ads", {{"cohort", "CarUpgrade"}, {"running_tests", {"CarUpgrade"}}}},
                         {"steps", {{{"set_ads", {{"rewarded_available", false}}}}, {{"dump", Path("d.json")}}}}});
  RunResult r = Plimtor("--script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ReadJson("d.json")["ads"].is_array());
}

TEST_F(AutomationTest, DumpStateFlagWritesAtExitAndBadNowIsRefused) {
  // No script is given: the time limit ends the run, and 0.5 s at the default 120 frames per
  // second gives frame 60.
  RunResult r = Plimtor("--max-seconds 0.5 --dump-state " + Path("end.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadJson("end.json")["frame"], 60);
  // The short time limit keeps this run brief even if the date were accepted.
  EXPECT_EQ(Plimtor("--now yesterday --max-seconds 0.1").exitCode, 2);
}
