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

#include "../support/plimtor_process.h"

namespace flowtest {

using Json = nlohmann::json;
namespace fs = std::filesystem;

using RunResult = testsupport::ProcessResult;

class FlowScenario : public testsupport::TempDirTest {
 protected:
  FlowScenario() : TempDirTest("plimtor-flow-") {}

  // Runs the steps (with optional advertising settings); asserts a clean exit.
  RunResult Run(const Json& steps, const Json& ads = nullptr, const std::string& extraArgs = "") {
    Json script = {{"steps", steps}};
    if (!ads.is_null()) script["ads"] = ads;
    std::ofstream(Path("script.json")) << script.dump();
    return Plimtor(extraArgs + " --script " + Path("script.json"));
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
};

}  // namespace flowtest
