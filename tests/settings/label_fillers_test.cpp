/*
 * Checks that the localizer components put translated texts into the labels bound to them. The
 * fixture writes a small English and German dictionary; a test then loads it, creates a component
 * and its Text labels in the engine's scene, links them and runs one frame, in which the labels
 * are filled. The load has to come before that frame, or there would be no translations to show.
 * Two further tests look at the binding table itself and at labels bound by path in template data.
 */
#include <gtest/gtest.h>

#include <map>

#include "localization_fixture.h"
#include "platform/core/engine.h"
#include "platform/resources/resources.h"
#include "platform/services/device_info.h"
#include "platform/ui/text.h"
#include "settings/scene_07_localizer.h"
#include "settings/scene_loading_localizer.h"
#include "settings/velko_localization_initializer.h"

namespace {

class LabelFillers : public LocalizationFixture {
 protected:
  void SetUp() override {
    // The base goes first: it creates the folder that the two writes below need.
    LocalizationFixture::SetUp();
    WriteSettings("en,de");
    WriteDictionary(R"([
      {"en": "loading...", "de": "wird geladen..."},
      {"en": "retry", "de": "nochmal"},
      {"en": "no thanks", "de": "nein danke"},
      {"en": "hold to drive!", "de": "halten zum Fahren!"}
    ])");
    // Makes the device report German for a component that picks the language itself. The other
    // tests pass "German" to Run and don't depend on it.
    plat::DeviceInfo::Instance().SetLanguageOverride(std::string("German"));
  }
  void TearDown() override {
    // The device info is shared by the whole process, so an override left here would reach later
    // tests.
    plat::DeviceInfo::Instance().SetLanguageOverride(std::nullopt);
    LocalizationFixture::TearDown();
  }
  plat::Text* Label(const char* name) { return engine.scene().CreateObject(name)->AddComponent<plat::Text>(); }

  // A new engine for each test, so objects from one test are not in the scene of the next. It is
  // constructed before SetUp runs.
  plat::Engine engine;
};

TEST_F(LabelFillers, InitializerPicksTheDeviceLanguageAtCreation) {
  // No frame is run: adding the component is enough to load the dictionary and set the language.
  engine.scene().CreateObject("VelkoLocalizationInitializer")->AddComponent<VelkoLocalizationInitializer>();
  EXPECT_EQ(VelkoLocalizer::GetCurrentLanguage(), "de");
  EXPECT_EQ(VelkoLocalizer::Localize("retry"), "Nochmal");
}

TEST_F(LabelFillers, GameSceneLabelsShowTheirKeysOnTheFirstFrame) {
  VelkoLocalizationInitializer::Run("German");
  auto* labels = engine.scene().CreateObject("Scene_07Localizer")->AddComponent<Scene_07Localizer>();
  plat::Text* retry = Label("RetryText");
  plat::Text* noThanks = Label("NoThanksTextFail");
  plat::Text* hold5 = Label("HoldtoDriveTextScene5");
  plat::Text* hold14 = Label("HoldtoDriveTextScene14");
  plat::Text* repair = Label("RepairText");
  labels->RetryText = retry;
  labels->NoThanksTextFail = noThanks;
  labels->HoldtoDriveTextScene5 = hold5;
  labels->HoldtoDriveTextScene14 = hold14;
  labels->RepairText = repair;
  // Still empty after the links are made, which shows that it is the frame that fills the label.
  EXPECT_EQ(retry->text(), "");
  engine.Frame(1.0f / 120);
  EXPECT_EQ(retry->text(), "Nochmal");
  EXPECT_EQ(noThanks->text(), "Nein danke");
  EXPECT_EQ(hold5->text(), "Halten zum Fahren!");
  EXPECT_EQ(hold14->text(), "Halten zum Fahren!");
  EXPECT_EQ(repair->text(), "repair");  // not in this dictionary: the key as written
  // Labels the scene left empty are named in the log, and the rest still filled.
  EXPECT_TRUE(Logged(plat::LogLevel::Warning, "[Scene_07Localizer] SkipLevelText has no label"));
}

TEST_F(LabelFillers, BindingsCoverEveryLabelWithItsKey) {
  std::map<std::string, std::string> expected = {
      {"SkipLevelText", "Skip Level"},
      {"CompletedText", "level passed"},
      {"FailText", "wasted"},
      {"HoldtoDriveTextScene14", "hold to drive!"},
      {"HoldtoDriveTextScene5", "hold to drive!"},
      {"HoldtoDriveTextScene10", "hold to drive!"},
      {"LoadingText", "loading..."},
      {"NoThanksTextWheelOfFortune", "no thanks"},
      {"NoThanksTextFail", "no thanks"},
      {"NoThanksTextLevelComplete", "no thanks"},
      {"ReleaseToSlowDownText", "release to slow down"},
      {"ReSpinText", "respin"},
      {"RepairCarText", "repair"},
      {"RepairText", "repair"},
      {"ContinueText", "continue"},
      {"FillFasterText", "fill faster"},
      {"TapToSpinText", "tap to spin!"},
      {"RetryText", "retry"},
      {"MainMenuText", "main menu"},
      {"AndContinueText", "and continue"},
      {"BonusLevelContinueButtonText", "Bonus Level"},
  };
  // Keyed by field name, so the order of the rows in kBindings doesn't matter.
  std::map<std::string, std::string> actual;
  for (const auto& b : Scene_07Localizer::kBindings) actual[b.field] = b.key;
  EXPECT_EQ(actual, expected);
  // Each field is bound to its own label member.
  const auto& all = Scene_07Localizer::kBindings;
  // The map above compares only names and keys, so it would miss two rows that write to the same
  // label. Each pair is compared once, with j starting after i so that no row meets itself.
  // Sharing a key is fine: three labels use "hold to drive!".
  for (size_t i = 0; i < std::size(all); ++i) {
    for (size_t j = i + 1; j < std::size(all); ++j) EXPECT_FALSE(all[i].label == all[j].label) << all[i].field;
  }
}

// The boot scene has a filler of its own, with the same order of steps: load, link, one frame. The
// stored "wird geladen..." appears with a capital.
TEST_F(LabelFillers, BootSceneLoadingLabel) {
  VelkoLocalizationInitializer::Run("German");
  auto* filler = engine.scene().CreateObject("SceneLoadingLocalizer")->AddComponent<SceneLoadingLocalizer>();
  plat::Text* loading = Label("LoadingText");
  filler->LoadingText = loading;
  engine.Frame(1.0f / 120);
  EXPECT_EQ(loading->text(), "Wird geladen...");
}

}  // namespace

namespace {

TEST_F(LabelFillers, TemplateDataBindsLabelsByPath) {
  VelkoLocalizationInitializer::Run("German");
  // The component sits on the root and names its label by a path relative to that root. The label
  // is three levels down, so the link can be made only once the children exist.
  const nlohmann::json node = nlohmann::json::parse(R"({
    "name": "UI",
    "components": [{"type": "Scene_07Localizer", "RetryText": "Fail/RetryButton/RetryText"}],
    "children": [{"name": "Fail", "children": [{"name": "RetryButton", "children": [
      {"name": "RetryText", "components": [{"type": "Text"}]}]}]}]
  })");
  plat::GameObject* ui = plat::Resources::InstantiateNode(node, "test", nullptr);
  ASSERT_NE(ui, nullptr);
  auto* filler = ui->GetComponent<Scene_07Localizer>();
  ASSERT_NE(filler, nullptr);
  // Checked before the frame, so a path that was not resolved shows up here and not as an empty
  // text.
  ASSERT_TRUE(filler->RetryText);
  engine.Frame(1.0f / 120);
  // The same path finds the label from outside. The instantiated tree takes part in the frame
  // without being added to the scene by hand.
  EXPECT_EQ(ui->FindChild("Fail/RetryButton/RetryText")->GetComponent<plat::Text>()->text(), "Nochmal");
}

}  // namespace
