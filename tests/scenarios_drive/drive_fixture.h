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

namespace drivetest {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct RunResult {
  int exitCode;
  std::string output;
};

class DriveScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("plimtor-drive-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  RunResult RunCommand(const std::string& args) {
    std::string cmd = std::string(PLIMTOR_BINARY) + " --headless --data-dir " + Path("data") + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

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

  fs::path dir;
};

}  // namespace drivetest
