// Command lines and scripts with values that parse but cannot work: each ends with a clear
// message and exit code 2, never a hang, an abort or a silent success.
#include <cfloat>
#include <climits>

#include "hardening_fixture.h"
#include "platform/core/handlers.h"

namespace hardening {
namespace {

// Drives the game as a child process through the fixture's Run, which merges error output into the
// text the checks search. The first two tests feed it bad flags and bad script steps and look for
// the refusal in that text. The counter test instead lets a script succeed and reads its result
// from a state dump. The handler argument test starts no game and calls the number conversion
// directly.
class CommandLineTest : public HardeningTest {};

TEST_F(CommandLineTest, UnworkableFlagsAreRefusedNamingTheFlag) {
  struct Case {
    std::string args;
    std::string message;
  };
  // The command goes through a shell, so the escaped quotes reach the game as an empty argument.
  // /dev/zero has no end, so its size can only be found too large while reading.
  const Case cases[] = {
      {"--max-seconds nan", "--max-seconds"},
      {"--max-seconds inf", "--max-seconds"},
      {"--content-dir " + Path("no-such-folder") + " --max-seconds 1", "--content-dir"},
      {"--dump-state \"\" --max-seconds 0.1", "--dump-state"},
      {"--script \"\"", "--script"},
      {"--script /dev/zero", "larger than"},
  };
  for (const auto& c : cases) {
    // A run still going after 30 seconds is killed and reads as -1, so a hang fails the check for
    // 2.
    auto r = Run(c.args, 30);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, c.message)) << c.args << "\n" << r.output;
  }
}

TEST_F(CommandLineTest, BadValuesInScriptsFailTheScriptNamingTheStep) {
  struct Case {
    std::string text;  // the script as written, so values JSON libraries balk at can be given
    std::string message;
  };
  // 18446744073709551615 is 2^64 - 1: it fits an unsigned 64-bit integer, so only the narrower
  // preference range refuses it. 1e999 is beyond a double.
  const Case cases[] = {
      {R"({"steps": [{"until": "level_ready", "timeout": -1}]})", "\"timeout\" takes seconds >= 0"},
      {R"({"steps": [{"until": "level_ready", "timeout": "soon"}]})", "\"timeout\" takes seconds >= 0"},
      {R"({"steps": [{"wait": 1e999}]})", "not valid JSON"},
      {R"({"steps": [{"set_prefs": {"TotalCoin": 18446744073709551615}}]})", "outside 32-bit integers"},
      {R"({"steps": [{"fingers": -1e300}]})", "\"fingers\" takes a count >= 0"},
  };
  for (const auto& c : cases) {
    WriteText("bad.json", c.text);
    auto r = Run("--script " + Path("bad.json"), 30);
    EXPECT_EQ(r.exitCode, 2) << c.text << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, c.message)) << c.text << "\n" << r.output;
  }
}

// NaN and text have no nearest end, so they give the caller's fallback, while 42.9 loses its
// fraction and becomes 42.
TEST(HandlerArguments, NumbersBeyondTheRangeAreHeldAtItsEnds) {
  const std::vector<Json> args = {1e300, -1e300, std::nan(""), 42.9, "7"};
  plat::HandlerCall call{args, nullptr};
  EXPECT_EQ(call.IntArg(0), INT_MAX);
  EXPECT_EQ(call.IntArg(1), INT_MIN);
  EXPECT_EQ(call.IntArg(2, -5), -5);
  EXPECT_EQ(call.IntArg(3), 42);
  EXPECT_EQ(call.IntArg(4, 3), 3);
  EXPECT_EQ(call.FloatArg(0), FLT_MAX);
  EXPECT_EQ(call.FloatArg(1), -FLT_MAX);
  EXPECT_EQ(call.FloatArg(2, 1.5f), 1.5f);
}

TEST_F(CommandLineTest, LevelCountersAtTheLargestIntStayThere) {
  const int big = INT_MAX;
  // The counters are set before the call that advances them, since one more than INT_MAX would
  // overflow a signed int.
  WriteScript("s.json", Json::array({
                            {{"until", "level_ready"}, {"timeout", 30}},
                            {{"set_prefs", {{"LevelNumber", big}, {"LevelFakeNumber", big}, {"BonusLevelNumber", big},
                                            {"CurrentlevelType", 0}, {"LevelTeypeNumber_0", big}}}},
                            {{"call", "M_Level.LevelNumberChange"}},
                            {{"dump", Path("d.json")}},
                        }));
  auto r = Run("--script " + Path("s.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json prefs = ReadJson("d.json")["prefs"];
  for (const char* key : {"LevelNumber", "LevelFakeNumber", "BonusLevelNumber", "LevelTeypeNumber_0"}) {
    EXPECT_EQ(prefs[key], big) << key;
  }
}

}  // namespace
}  // namespace hardening
