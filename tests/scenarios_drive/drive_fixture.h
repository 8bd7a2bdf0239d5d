#pragma once
// Runs the built game headless (a script or the autoplay bot) in a fresh data folder and reads
// what it wrote: state dumps and the bot's lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/plimtor_process.h"

namespace drivetest {

using Json = nlohmann::json;
namespace fs = std::filesystem;

using RunResult = testsupport::ProcessResult;

class DriveScenario : public testsupport::TempDirTest {
 protected:
  DriveScenario() : TempDirTest("plimtor-drive-") {}

  RunResult RunCommand(const std::string& args) { return Plimtor(args); }

  RunResult RunScript(const Json& steps, const std::string& extraArgs = "") {
    std::ofstream(Path("script.json")) << Json{{"steps", steps}}.dump();
    return RunCommand(extraArgs + " --script " + Path("script.json"));
  }

  Json Dump(const std::string& name) {
    std::ifstream in(Path(name));
    return Json::parse(in);
  }
  Json DumpStep(const std::string& name) { return {{"dump", Path(name)}}; }

  static Json Until(const std::string& condition, double timeout = 30) {
    return {{"until", condition}, {"timeout", timeout}};
  }
  static Json Call(const std::string& handler) { return {{"call", handler}}; }
  static Json Wait(double seconds) { return {{"wait", seconds}}; }
  static Json Hold(bool hold) { return {{"hold", hold}}; }

  // Lines of the output that begin with `prefix`.
  static std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

};

}  // namespace drivetest
