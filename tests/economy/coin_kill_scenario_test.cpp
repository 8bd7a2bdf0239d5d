// The game killed at chosen moments of a payment's count-up: started again, the wallet holds the
// whole payment, and the labels show it, whatever the moment.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/plimtor_process.h"

namespace {
using Json = nlohmann::json;

class CoinKillScenario : public testsupport::TempDirTest {
 protected:
  CoinKillScenario() : TempDirTest("plimtor-coin-kill-") {}
  testsupport::ProcessResult Run(const Json& steps) {
    std::ofstream(Path("script.json")) << Json{{"steps", steps}}.dump();
    return Plimtor("--script " + Path("script.json"));
  }
};

TEST_F(CoinKillScenario, AKillDuringTheCountUpNeitherLosesNorDoublesThePayment) {
  // The burst pops for 0.5 s, then counts up for 1 s.
  for (double killAt : {0.0, 0.4, 0.9, 1.3, 2.0}) {
    std::filesystem::remove_all(Path("data"));
    Json steps = {{{"until", "level_ready"}, {"timeout", 20}},
                  {{"set_prefs", {{"TotalCoin", 40}}}},
                  {{"call", "M_Coin.AddExtraCoinRV"}, {"args", {1000}}},
                  {{"wait", killAt}},
                  {{"dump", Path("before-kill.json")}},
                  {{"call", "Debug.Kill"}}};
    auto killed = Run(steps);
    EXPECT_NE(killed.exitCode, 0) << "the kill ends the process";
    Json before = ReadJson("before-kill.json");
    if (killAt > 0.5 && killAt < 1.5) {
      EXPECT_EQ(before["economy"]["coins"]["count_ups_running"], 1) << "killed while counting up at " << killAt;
    }

    auto again = Run({{{"dump", Path("restart.json")}}, {{"until", "level_ready"}, {"timeout", 20}},
                      {{"dump", Path("ready.json")}}});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    Json restart = ReadJson("restart.json");
    EXPECT_EQ(restart["prefs"]["TotalCoin"], 1040) << "killed at " << killAt;
    Json ready = ReadJson("ready.json");
    EXPECT_EQ(ready["texts"]["TotalCoinText"], "1040") << "killed at " << killAt;
  }
}

}  // namespace
