// Drives the plimtor executable through the automation interface, as the scenario tests do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
struct RunResult {
  int exitCode;
  std::string output;
};

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("plimtor-auto-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  void WriteScript(const std::string& name, const Json& script) { std::ofstream(Path(name)) << script.dump(); }

  RunResult Plimtor(const std::string& args) {
    std::string cmd = std::string(PLIMTOR_BINARY) + " --headless --data-dir " + Path("data") + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  Json ReadJson(const std::string& name) {
    std::ifstream in(Path(name));
    return Json::parse(in);
  }
  std::string ReadText(const std::string& name) {
    std::ifstream in(Path(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};
}  // namespace

TEST_F(AutomationTest, WaitingOneSecondAt120FpsDumpsFrame120AndTimeOne) {
  WriteScript("s.json", {{"steps", {{{"wait", 1.0}}, {{"dump", Path("d.json")}}}}});
  RunResult r = Plimtor("--script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = ReadJson("d.json");
  EXPECT_EQ(d["frame"], 120);
  EXPECT_DOUBLE_EQ(d["time"].get<double>(), 1.0);
  EXPECT_DOUBLE_EQ(d["unscaled_time"].get<double>(), 1.0);
  for (const char* key : {"frame", "time", "unscaled_time", "time_scale", "screen_size", "prefs", "screens", "level",
                          "car", "camera", "texts", "analytics", "ads", "haptics", "log"}) {
    EXPECT_TRUE(d.contains(key)) << key;
  }
}

TEST_F(AutomationTest, FrameRateFlagChangesTheFrameCount) {
  WriteScript("s.json", {{"steps", {{{"wait", 0.5}}, {{"dump", Path("d.json")}}}}});
  RunResult r = Plimtor("--frame-rate 60 --script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadJson("d.json")["frame"], 30);
}

TEST_F(AutomationTest, SameSeedAndScriptGiveIdenticalDumps) {
  Json script = {{"steps", {{{"wait", 0.75}}, {{"set_prefs", {{"TotalCoin", 150}}}}, {{"dump", "DUMP"}}}}};
  script["steps"][2]["dump"] = Path("a.json");
  WriteScript("a.json.script", script);
  ASSERT_EQ(Plimtor("--seed 7 --now 2026-12-23T12:00:00 --script " + Path("a.json.script")).exitCode, 0);
  fs::remove_all(dir / "data");
  script["steps"][2]["dump"] = Path("b.json");
  WriteScript("b.json.script", script);
  ASSERT_EQ(Plimtor("--seed 7 --now 2026-12-23T12:00:00 --script " + Path("b.json.script")).exitCode, 0);
  EXPECT_EQ(ReadText("a.json"), ReadText("b.json"));
}

TEST_F(AutomationTest, PrefsSurviveARestart) {
  WriteScript("set.json", {{"steps", {{{"set_prefs", {{"TotalCoin", 150}, {"LastOpenDate", ""}}}}}}});
  ASSERT_EQ(Plimtor("--script " + Path("set.json")).exitCode, 0);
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
  WriteScript("s.json", {{"ads", {{"cohort", "CarUpgrade"}, {"running_tests", {"CarUpgrade"}}}},
                         {"steps", {{{"set_ads", {{"rewarded_available", false}}}}, {{"dump", Path("d.json")}}}}});
  RunResult r = Plimtor("--script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ReadJson("d.json")["ads"].is_array());
}

TEST_F(AutomationTest, DumpStateFlagWritesAtExitAndBadNowIsRefused) {
  RunResult r = Plimtor("--max-seconds 0.5 --dump-state " + Path("end.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadJson("end.json")["frame"], 60);
  EXPECT_EQ(Plimtor("--now yesterday --max-seconds 0.1").exitCode, 2);
}
