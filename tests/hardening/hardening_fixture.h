#pragma once
// A fresh data folder per test and a run of the game that cannot hang the suite: a run that
// would never stop by itself is killed after a while and reads as exit code -1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/plimtor_process.h"

namespace hardening {
using Json = nlohmann::json;

class HardeningTest : public testsupport::TempDirTest {
 protected:
  HardeningTest() : TempDirTest("plimtor-hard-") {}

  // The game headless with its data here, stopped after `limitSeconds` of wall time.
  testsupport::ProcessResult Run(const std::string& args, int limitSeconds = 60, const std::string& prefix = "") {
    std::string cmd = prefix + "timeout -s KILL " + std::to_string(limitSeconds) + " " + std::string(PLIMTOR_BINARY) +
                      " --headless --data-dir " + Path("data") + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {code == 137 || code == 124 ? -1 : code, out};
  }
  void WriteText(const std::string& name, const std::string& text) { std::ofstream(Path(name)) << text; }
  void WriteScript(const std::string& name, const Json& steps) { WriteText(name, Json{{"steps", steps}}.dump()); }
  std::string ReadText(const std::string& name) {
    std::ifstream in(Path(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

}  // namespace hardening
