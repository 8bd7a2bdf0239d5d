// The device language picks the labels' texts; a language the dictionary lacks falls back to
// English.
#include "flow_fixture.h"

namespace flowtest {
namespace {

// Runs the game once for each listed language and compares two label texts with the expected ones.
// Each case passes its language on the command line, waits for the level to be ready, dumps the
// state and reads the texts from the dump. The German level label equals the English one, so there
// the drive hint alone proves the translation.
struct LanguageCase {
  const char* language;
  const char* holdToDrive;
  const char* levelLabel;
};

class LanguageScenario : public FlowScenario, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageScenario, LabelsShowTheDeviceLanguage) {
  const LanguageCase& c = GetParam();
  RunResult r = Run(Json::array({Until("level_ready"), DumpStep("ready.json")}), nullptr,
                    std::string("--language \"") + c.language + "\"");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json texts = Dump("ready.json")["texts"];
  EXPECT_EQ(texts["HoldtoDriveTextScene14"], c.holdToDrive);
  EXPECT_EQ(texts["LevelText"], c.levelLabel);
}

// The last argument names each test after its language. GoogleTest accepts only letters, digits
// and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageScenario,
                         ::testing::Values(LanguageCase{"English", "Hold to drive!", "Level 1"},
                                           LanguageCase{"German", "Halten zum Fahren!", "Level 1"},
                                           LanguageCase{"Japanese", "長押しで走る！", "レベル 1"},
                                           LanguageCase{"Romanian", "Hold to drive!", "Level 1"}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
}  // namespace flowtest
