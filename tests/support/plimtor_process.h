#pragma once
// Runs the built game (PLIMTOR_BINARY) as a player's device would be driven by the automation
// interface, and gives each test a fresh folder for its data, scripts and dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

struct ProcessResult {
  int exitCode;
  std::string output;  // standard output and error together
};

// `args` follow the binary; the game always runs headless here. `environment` is put before the
// command as the shell reads it (`NAME=value ...`).
inline ProcessResult RunPlimtor(const std::string& args, const std::string& environment = "") {
  std::string cmd = environment + " " + std::string(PLIMTOR_BINARY) + " --headless " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A folder of the test's own under the system's temporary folder, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  explicit TempDirTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Runs the game with its data in this folder.
  ProcessResult Plimtor(const std::string& args) { return RunPlimtor("--data-dir " + Path("data") + " " + args); }
  nlohmann::json ReadJson(const std::string& name) const {
    std::ifstream in(Path(name));
    return nlohmann::json::parse(in);
  }

  std::filesystem::path dir;

 private:
  std::string prefix_;
};

}  // namespace testsupport
