// The settings panel through the game binary: it opens from the level start and the main menu,
// its switches flip and persist across a restart, every control clicks, and its labels follow
// the device language.
#include "../flow/flow_fixture.h"

namespace {

using flowtest::FlowScenario;
using flowtest::Json;
using flowtest::RunResult;

// The double braces make a JSON object with the single key "click", one step of the list that Run
// is given.
Json Click(const std::string& name) { return {{"click", name}}; }

// The one-shot clips the interface's sound source plays now.
Json InterfaceSounds(const Json& dump) {
  // Takes the first playing source that belongs to M_Audio; clips on other objects are passed
  // over.
  for (const auto& s : dump["audio"]["playing"]) {
    if (s["object"] == "M_Audio") return s["one_shot_clips"];
  }
  // With no such source playing the result is an empty array, not null, so a test can state
  // silence as a comparison with Json::array().
  return Json::array();
}

// Matches a part of a message, so a test can pin the name and the value without fixing the whole
// wording. An empty log gives false.
bool Logged(const Json& dump, const std::string& part) {
  for (const auto& e : dump["log"]) {
    if (e["message"].get<std::string>().find(part) != std::string::npos) return true;
  }
  return false;
}

class SettingsScenario : public FlowScenario {};

// Two runs in one test: the first flips both switches, the second only reads. The second run has
// no step that sets a switch, so the values it dumps must come from what the first one stored.
TEST_F(SettingsScenario, SwitchesFlipAndPersistAcrossARestart) {
  // The first dump comes before any click, so it holds the values of an untouched start and gives
  // the flips something to be measured against.
  RunResult first = Run(Json::array({Until("level_ready"), DumpStep("fresh.json"), Click("SettingsButtonStart"),
                                     Click("HapticButton"), Click("AudioButton"), DumpStep("flipped.json")}));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  Json fresh = Dump("fresh.json");
  // A first start: sound on, vibration written off.
  EXPECT_EQ(fresh["prefs"]["AUDIO"], 1);
  EXPECT_EQ(fresh["prefs"]["HAPTIC"], 0);
  EXPECT_EQ(fresh["audio"]["master_volume"], 1.0);
  Json flipped = Dump("flipped.json");
  // One press each turns the switches from their first values: AUDIO from 1 to 0, HAPTIC from 0 to
  // 1. The master volume goes with AUDIO, from 1.0 to 0.0.
  EXPECT_EQ(flipped["prefs"]["AUDIO"], 0);
  EXPECT_EQ(flipped["prefs"]["HAPTIC"], 1);
  EXPECT_EQ(flipped["audio"]["master_volume"], 0.0);
  // All three presses clicked: the sound switch clicks before it turns the sound off. Only the
  // press after vibration came on popped.
  EXPECT_EQ(InterfaceSounds(flipped), Json::array({"ui_click", "ui_click", "ui_click"}));
  EXPECT_EQ(flipped["haptics"], Json::parse(R"([{"kind": "pop"}])"));
  // Each switch shows its state as an icon: a struck speaker, a buzzing phone.
  EXPECT_EQ(flipped["icons"]["SoundOffIcon"], "Icon_SpeakerOff");
  EXPECT_EQ(flipped["icons"]["VibrationOnIcon"], "Icon_Vibration");
  // The icon of the opposite state must be gone from the dump altogether; both icons showing at
  // once would fail here.
  EXPECT_FALSE(flipped["icons"].contains("SoundOnIcon"));
  EXPECT_FALSE(flipped["icons"].contains("VibrationOffIcon"));

  // Opening the panel is the only press of this run. It leaves the switches alone but still shows
  // whether sound and vibration act on the stored values.
  RunResult second = Run(Json::array({Until("level_ready"), Click("SettingsButtonStart"), DumpStep("again.json")}));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  Json again = Dump("again.json");
  EXPECT_EQ(again["prefs"]["AUDIO"], 0);
  EXPECT_EQ(again["prefs"]["HAPTIC"], 1);
  EXPECT_EQ(again["audio"]["master_volume"], 0.0);
  EXPECT_EQ(InterfaceSounds(again), Json::array());  // sound off: the click is silent
  // Vibration is on from the start this time, so the one press that opens the panel gives the one
  // pop.
  EXPECT_EQ(again["haptics"], Json::parse(R"([{"kind": "pop"}])"));
}

// The presses follow each other with no wait between them, and the counts are chosen by parity.
// Seven presses take HAPTIC from 0 to 1, and six bring AUDIO back to 1. A single lost or doubled
// press would leave a switch on the other side.
TEST_F(SettingsScenario, ManyPressesInOneFrameEachFlipTheSwitch) {
  Json steps = Json::array({Until("level_ready"), Click("SettingsButtonStart")});
  for (int i = 0; i < 7; ++i) steps.push_back(Click("HapticButton"));
  for (int i = 0; i < 6; ++i) steps.push_back(Click("AudioButton"));
  // The wait comes after the last press, so the dump shows the state once the whole burst has been
  // handled.
  steps.push_back(Wait(0.1));
  steps.push_back(DumpStep("after.json"));
  RunResult r = Run(steps);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json after = Dump("after.json");
  EXPECT_EQ(after["prefs"]["HAPTIC"], 1);
  EXPECT_EQ(after["prefs"]["AUDIO"], 1);
  EXPECT_EQ(after["icons"]["SoundOnIcon"], "Icon_Speaker");
  EXPECT_EQ(after["icons"]["VibrationOnIcon"], "Icon_Vibration");
  // The burst must not write a single log line either.
  EXPECT_EQ(after["log"], Json::array());
}

// Stores values that are neither 0 nor 1, then starts the game again to see what it makes of them.
TEST_F(SettingsScenario, OddStoredSwitchesAreStoredAsOffWithOneLineEach) {
  // A run of its own writes the values, so the next start finds them already stored.
  ASSERT_EQ(Run(Json::array({{{"set_prefs", {{"AUDIO", 5}, {"HAPTIC", -3}}}}})).exitCode, 0);
  RunResult r = Run(Json::array({Until("level_ready"), DumpStep("ready.json")}));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json ready = Dump("ready.json");
  // AUDIO ends at 0 although a first start gives 1: an odd value counts as off and does not fall
  // back to the default.
  EXPECT_EQ(ready["prefs"]["AUDIO"], 0);
  EXPECT_EQ(ready["prefs"]["HAPTIC"], 0);
  // Exactly two lines, one for each switch, so nothing else may have been logged by the time the
  // level is ready.
  EXPECT_EQ(ready["log"].size(), 2u) << ready["log"];
  EXPECT_TRUE(Logged(ready, "stored AUDIO 5"));
  EXPECT_TRUE(Logged(ready, "stored HAPTIC -3"));
}

// Closes the panel in three ways within one run: by its close button, by a second toggle call and
// by a click on SettingsPanel itself. The order of the steps matters, since each way starts from
// the state the one before it left. SettingsHeaderText stands for the panel: it is in the texts
// while the panel is open and absent once it is closed.
TEST_F(SettingsScenario, ConsentButtonFollowsTheAnswerAndThePanelClosesEveryWay) {
  Json steps = Json::array({Until("level_ready"), Call("M_Game.GoToMainMenu"), Click("SettingsButton"),
                            DumpStep("open.json"), Click("GDPRButton"), Wait(0.1), Click("SettingsCloseButton"),
                            DumpStep("closed.json"), Call("M_Settings.SettingPanelToggle"),
                            Call("M_Settings.SettingPanelToggle"), DumpStep("toggled.json"), Click("SettingsButton"),
                            Click("SettingsPanel"), DumpStep("backdrop.json")});
  RunResult r = Run(steps, {{"consent_applies", true}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json open = Dump("open.json");
  EXPECT_EQ(open["texts"]["SettingsHeaderText"], "Settings");
  EXPECT_EQ(open["texts"]["PrivacyText"], "Privacy settings");
  // Here at least one call is enough, while the two counts taken from closed.json below must be
  // exactly one.
  EXPECT_FALSE(AdCalls(open, "consent_applies").empty());
  EXPECT_FALSE(AdCalls(open, "show_consent_banner").empty());
  Json closed = Dump("closed.json");
  EXPECT_EQ(AdCalls(closed, "show_consent_settings").size(), 1u);
  EXPECT_EQ(AdCalls(closed, "show_cross_promo").size(), 1u);
  EXPECT_FALSE(closed["texts"].contains("SettingsHeaderText"));
  // The two toggles start from a closed panel, so the first opens it and the second closes it.
  EXPECT_FALSE(Dump("toggled.json")["texts"].contains("SettingsHeaderText"));
  EXPECT_FALSE(Dump("backdrop.json")["texts"].contains("SettingsHeaderText"));

  // Where consent rules do not apply the entry stays hidden.
  RunResult none = Run(Json::array({Until("level_ready"), Click("SettingsButtonStart"), DumpStep("none.json")}),
                       {{"consent_applies", false}});
  ASSERT_EQ(none.exitCode, 0) << none.output;
  EXPECT_FALSE(Dump("none.json")["texts"].contains("PrivacyText"));
}

// The texts expected for one language. The language field does double duty: it goes on the command
// line and also names the test case, so it must be unique and made of ASCII letters, digits or
// underscores, as GoogleTest asks.
struct MenuLabels {
  const char* language;
  const char* play;
  const char* rate;
  const char* support;
  const char* header;
  const char* sound;
  const char* vibration;
};

// Adds the parameter through WithParamInterface because FlowScenario already brings in
// ::testing::Test; TestWithParam would add that base a second time.
class MenuLabelScenario : public FlowScenario, public ::testing::WithParamInterface<MenuLabels> {};

TEST_P(MenuLabelScenario, MenuAndPanelLabelsComeFromTheDictionary) {
  const MenuLabels& c = GetParam();
  // The panel is opened over the main menu, so one dump holds the labels of both.
  RunResult r = Run(Json::array({Until("level_ready"), Call("M_Game.GoToMainMenu"), Click("SettingsButton"),
                                 Wait(0.1), DumpStep("menu.json")}),
                    nullptr, std::string("--language \"") + c.language + "\"");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json texts = Dump("menu.json")["texts"];
  // The JSON value is compared with the C string by its text, not by its address.
  EXPECT_EQ(texts["PlayText"], c.play);
  EXPECT_EQ(texts["RateText"], c.rate);
  EXPECT_EQ(texts["MailText"], c.support);
  EXPECT_EQ(texts["SettingsHeaderText"], c.header);
  EXPECT_EQ(texts["SoundText"], c.sound);
  EXPECT_EQ(texts["VibrationText"], c.vibration);
}

// The values fill MenuLabels by position: language, play, rate, support, header, sound, vibration.
// A new language needs all seven in that order. The lambda names the case after its language, so a
// failure shows "/Japanese" and not "/1".
INSTANTIATE_TEST_SUITE_P(Languages, MenuLabelScenario,
                         ::testing::Values(MenuLabels{"English", "Play", "Rate", "Support", "Settings", "Sound",
                                                      "Vibration"},
                                           MenuLabels{"Japanese", "プレイ", "評価", "サポート", "設定", "サウンド",
                                                      "振動"}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
