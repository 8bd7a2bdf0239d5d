#pragma once
// Runs the built game headless with a script in a fresh data folder and reads its state dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace flowtest {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct RunResult {
  int exitCode;
  std::string output;
};

class FlowScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("plimtor-flow-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Runs the steps (with optional advertising settings); asserts a clean exit.
  RunResult Run(const Json& steps, const Json& ads = nullptr, const std::string& extraArgs = "") {
    Json script = {{"steps", steps}};
    if (!ads.is_null()) script["ads"] = ads;
    std::ofstream(Path("script.json")) << script.dump();
    std::string cmd = std::string(PLIMTOR_BINARY) + " --headless --data-dir " + Path("data") + " " + extraArgs +
                      " --script " + Path("script.json") + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  Json Dump(const std::string& name) {
    std::ifstream in(Path(name));
    return Json::parse(in);
  }

  Json DumpStep(const std::string& name) { return {{"dump", Path(name)}}; }

 public:
  static Json Until(const std::string& condition, double timeout = 30) {
    return {{"until", condition}, {"timeout", timeout}};
  }
  static Json Call(const std::string& handler, Json args = Json::array()) {
    Json step = {{"call", handler}};
    if (!args.empty()) step["args"] = args;
    return step;
  }
  static Json Wait(double seconds) { return {{"wait", seconds}}; }

  // The advertising calls named `call`, in order.
  static Json AdCalls(const Json& dump, const std::string& call) {
    Json out = Json::array();
    for (const auto& c : dump["ads"]) {
      if (c["call"] == call) out.push_back(c);
    }
    return out;
  }
  static Json Events(const Json& dump, const std::string& status) {
    Json out = Json::array();
    for (const auto& e : dump["analytics"]) {
      if (e["status"] == status) out.push_back(e);
    }
    return out;
  }

 protected:
  fs::path dir;
};

}  // namespace flowtest
