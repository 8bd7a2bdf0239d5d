// The game in a real window (software GL under a virtual display), where templates load on
// worker threads as they do for a player.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/plimtor_process.h"

namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class WindowRun : public testsupport::TempDirTest {
 protected:
  WindowRun() : TempDirTest("plimtor-window-") {}
  testsupport::ProcessResult RunWindow(const std::string& args) {
    const std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(PLIMTOR_BINARY) +
                            " --data-dir " + Path("data") + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
};

// A run that ends while the first level's templates are still loading in the background (here
// a screenshot a moment after start; a player closing the window does the same) ends cleanly,
// rather than aborting with the loads' workers still running.
TEST_F(WindowRun, EndingWhileTheLevelLoadsExitsCleanly) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  std::ofstream(Path("wait.json")) << R"({"steps": [{"wait_realtime": 10}]})";
  const auto r = RunWindow("--script " + Path("wait.json") + " --screenshot " + Path("early.png") +
                           " --screenshot-at 0.05");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(Path("early.png")));
}

}  // namespace
