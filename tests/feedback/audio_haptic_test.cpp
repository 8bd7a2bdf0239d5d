/*
 * Checks how the sound and vibration managers turn the stored AUDIO and HAPTIC numbers into a
 * master volume, a listener position, button looks and recorded vibration calls. A test builds the
 * managers it needs through the fixture, from bare objects or from scene data, drives them by
 * direct calls or named handlers, and reads the effects back. The preference store, the haptics
 * record, the log and the master volume are shared by the whole process, so SetUp resets them
 * before each test, while the engine and its scene belong to a single test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "feedback/m_audio.h"
#include "feedback/m_haptic.h"
#include "feedback/vibration_presets.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"

namespace {

using plat::GameObject;
using plat::Haptics;
using plat::PrefStore;
using plat::Vec3;

plat::AudioClipPtr Click() {
  return std::make_shared<plat::AudioClip>("click", 8000, std::vector<float>(800, 0.25f));
}

// The managers are not built in SetUp: they read the stored switches when they wake, so a test
// must be able to write the store first and then call MakeAudio or MakeHaptic.
class FeedbackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    // With no keys stored, a manager that wakes next sees a first start unless the test writes a
    // switch before building it.
    PrefStore::Instance().DeleteAll();
    Haptics::Instance().ClearCalls();
    plat::Log::ClearEntries();
    plat::AudioDevice::Use(std::make_unique<plat::SilentAudioBackend>());
    plat::AudioListener::volume = 0.5f;  // neither value the switch sets
  }
  void TearDown() override {
    PrefStore::Instance().DeleteAll();
    // The master volume is static and would otherwise carry a muted state into whatever runs next
    // in this process.
    plat::AudioListener::volume = 1;
  }

  // A switch button with its "on" and "off" looks.
  GameObject* Button(const char* name, GameObject* parent = nullptr) {
    // The order of creation matters: OnShown reads child 0 and OffShown reads child 1.
    GameObject* b = engine.scene().CreateObject(name, parent);
    engine.scene().CreateObject("On", b);
    engine.scene().CreateObject("Off", b);
    return b;
  }
  static bool OnShown(GameObject* button) { return button->children()[0]->activeSelf(); }
  static bool OffShown(GameObject* button) { return button->children()[1]->activeSelf(); }

  // The audio manager as the scene gives it: fields set before it wakes.
  M_Audio* MakeAudio() {
    // The object stays detached while its component is added and its references are filled; Attach
    // at the end wakes it. Attaching earlier would let the manager start with null references.
    GameObject* root = engine.scene().CreateDetached("M_Audio");
    GameObject* listenerParent = engine.scene().CreateObject("Camera");
    // The listener hangs under a parent and ListenerAt reads its local position, so the expected
    // heights are relative to that parent.
    listener = engine.scene().CreateObject("Listener", listenerParent)->AddComponent<plat::AudioListener>();
    source = engine.scene().CreateObject("UISound")->AddComponent<plat::AudioSource>();
    source->playOnAwake = false;
    audioButton = Button("AudioButton");
    auto* audio = root->AddComponent<M_Audio>();
    audio->AudioListener = listener;
    audio->AudioSource = source;
    audio->AudioButtonTransform = audioButton;
    // Only set A gets clips. The playback test relies on B being empty, so filling B here would
    // break it.
    audio->A = {Click(), Click()};
    engine.scene().Attach(root);
    return audio;
  }
  // Passing false leaves HapticButtonTransform null, so those tests also show that vibration works
  // without a button.
  M_Haptic* MakeHaptic(bool withButton = true) {
    GameObject* root = engine.scene().CreateDetached("M_Haptic");
    auto* haptic = root->AddComponent<M_Haptic>();
    if (withButton) {
      hapticButton = Button("HapticButton");
      haptic->HapticButtonTransform = hapticButton;
    }
    engine.scene().Attach(root);
    return haptic;
  }
  Vec3 ListenerAt() const { return listener->gameObject()->transform().localPosition(); }
  static const nlohmann::json& Calls() { return Haptics::Instance().Calls(); }

  plat::Engine engine;
  plat::AudioListener* listener = nullptr;
  plat::AudioSource* source = nullptr;
  GameObject* audioButton = nullptr;
  GameObject* hapticButton = nullptr;
};

TEST_F(FeedbackFixture, FirstStartTurnsSoundOnAndVibrationOff) {
  // Neither switch is stored at this point. The fallback of -1 in the reads below differs from
  // both valid values, so the checks prove that the managers wrote their defaults to the store.
  MakeAudio();
  MakeHaptic();
  engine.Frame(1.0f / 120);
  EXPECT_EQ(PrefStore::Instance().GetInt("AUDIO", -1), 1);
  EXPECT_EQ(plat::AudioListener::volume, 1.0f);
  EXPECT_TRUE(OnShown(audioButton));
  EXPECT_FALSE(OffShown(audioButton));
  EXPECT_EQ(PrefStore::Instance().GetInt("HAPTIC", -1), 0);
  EXPECT_FALSE(M_Haptic::IsActive());
  EXPECT_FALSE(OnShown(hapticButton));
  EXPECT_TRUE(OffShown(hapticButton));
  EXPECT_TRUE(Haptics::Instance().IsInitialised());
  // The world starts silent until the player drives.
  EXPECT_EQ(ListenerAt(), Vec3(0, 9999, 0));
}

TEST_F(FeedbackFixture, StoredSwitchValuesAtStart) {
  // Just 0 and 1 are valid. Another number is replaced in the store by 0 and reported once per
  // switch, so {5, 5} gives two lines and {-1, 1} gives one.
  struct Case {
    int storedAudio, storedHaptic;
    int audioAfter, hapticAfter;
    float masterVolume;
    bool vibrates;
    size_t logLines;
  } cases[] = {
      {5, 5, 0, 0, 0.0f, false, 2},  // odd values: both switches stored as off, one line each
      {0, 1, 0, 1, 0.0f, true, 0},
      {1, 0, 1, 0, 1.0f, false, 0},
      {-1, 1, 0, 1, 0.0f, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedAudio);
    PrefStore::Instance().SetInt("AUDIO", c.storedAudio);
    PrefStore::Instance().SetInt("HAPTIC", c.storedHaptic);
    Haptics::Instance().ClearCalls();
    plat::Log::ClearEntries();
    // Each case gets its own engine, so new managers wake with that case's stored values and are
    // gone before the next case. No frame is run: the switches must be settled as soon as the
    // components are added.
    plat::Engine local;
    GameObject* audioObject = local.scene().CreateObject("M_Audio");
    audioObject->AddComponent<M_Audio>();
    M_Haptic* haptic = local.scene().CreateObject("M_Haptic")->AddComponent<M_Haptic>();
    EXPECT_EQ(PrefStore::Instance().GetInt("AUDIO", -9), c.audioAfter);
    EXPECT_EQ(PrefStore::Instance().GetInt("HAPTIC", -9), c.hapticAfter);
    EXPECT_EQ(plat::AudioListener::volume, c.masterVolume);
    // The gate is seen from outside: one impact is recorded if the stored switch ended as 1, none
    // otherwise.
    haptic->ImpactFeedbackHeavy();
    EXPECT_EQ(Calls().size(), c.vibrates ? 1u : 0u);
    // Counting by text keeps other log lines out of the number, such as reports about the
    // references these bare managers lack.
    size_t switchLines = 0;
    for (const auto& e : plat::Log::Entries()) switchLines += e.message.find("neither 0 nor 1") != std::string::npos;
    EXPECT_EQ(switchLines, c.logLines);
  }
}

TEST_F(FeedbackFixture, AudioToogleTwiceRestoresTheSwitchAndTheMasterVolume) {
  M_Audio* audio = MakeAudio();
  // The first start stored 1, so this call goes to 0 and the next returns to 1. Store, volume and
  // looks are checked with no frame in between, so the toggle has to apply them itself.
  audio->AudioToogle();
  EXPECT_EQ(PrefStore::Instance().GetInt("AUDIO", -1), 0);
  EXPECT_FALSE(M_Audio::IsActive());
  EXPECT_EQ(plat::AudioListener::volume, 0.0f);
  EXPECT_FALSE(OnShown(audioButton));
  EXPECT_TRUE(OffShown(audioButton));
  audio->AudioToogle();
  EXPECT_EQ(PrefStore::Instance().GetInt("AUDIO", -1), 1);
  EXPECT_EQ(plat::AudioListener::volume, 1.0f);
  EXPECT_TRUE(OnShown(audioButton));
}

TEST_F(FeedbackFixture, HapticToogleFlipsTheStoredSwitchAndItsLooks) {
  M_Haptic* haptic = MakeHaptic();
  engine.Frame(1.0f / 120);
  haptic->HapticToogle();
  EXPECT_EQ(PrefStore::Instance().GetInt("HAPTIC", -1), 1);
  EXPECT_TRUE(OnShown(hapticButton));
  EXPECT_FALSE(OffShown(hapticButton));
  // A stored 5 reads as off, and toggling it turns vibration on.
  PrefStore::Instance().SetInt("HAPTIC", 5);
  // Flipping by 1 - value would store -4 here; the result has to come from whether the switch
  // reads as on.
  haptic->HapticToogle();
  EXPECT_EQ(PrefStore::Instance().GetInt("HAPTIC", -1), 1);
}

TEST_F(FeedbackFixture, PlayFollowsTheSwitchButTheListenerMovesEitherWay) {
  M_Audio* audio = MakeAudio();
  engine.Frame(1.0f / 120);
  // No frame runs after this click, so its one-shot stays in the count. Every later check expects
  // the same 1, which means that none of the later calls added a sound.
  audio->ButtonClick();
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  audio->Play(static_cast<AC>(7));  // not a sound set
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  audio->Play(AC::B);  // this scene gives no B set: reported, nothing played
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  EXPECT_FALSE(plat::Log::Entries().empty());

  // The static setter writes the AUDIO key itself, as the last check of this test confirms.
  M_Audio::SetIsActive(false);
  audio->ButtonClick();
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  audio->VolumeOn();
  EXPECT_EQ(ListenerAt(), Vec3(0, 0, 0));
  audio->VolumeOff();
  // The second call shows that the height is set, not added: the listener stays at 9999 instead of
  // climbing to 19998.
  audio->VolumeOff();
  EXPECT_EQ(ListenerAt(), Vec3(0, 9999, 0));
  // Silencing the world leaves the switch and the master volume alone.
  EXPECT_EQ(PrefStore::Instance().GetInt("AUDIO", -1), 0);
}

TEST_F(FeedbackFixture, CollisionHapticPicksTheVibrationByLoudness) {
  M_Haptic* haptic = MakeHaptic(false);
  PrefStore::Instance().SetInt("HAPTIC", 1);
  // Each limit belongs to the weaker step: up to 0.1 is a pop, up to 0.25 is 20 ms, up to 0.5 is
  // 30 ms, and anything louder is 50 ms, infinity included. The pairs such as 0.25 and 0.2501 pin
  // both sides of a limit.
  struct Case {
    float volume;
    nlohmann::json expected;
  } cases[] = {
      {0.0f, {{"kind", "pop"}}},
      {0.1f, {{"kind", "pop"}}},
      {0.1001f, {{"kind", "vibrate"}, {"ms", 20}}},
      {0.25f, {{"kind", "vibrate"}, {"ms", 20}}},
      {0.2501f, {{"kind", "vibrate"}, {"ms", 30}}},
      {0.5f, {{"kind", "vibrate"}, {"ms", 30}}},
      {0.5001f, {{"kind", "vibrate"}, {"ms", 50}}},
      {1.0f, {{"kind", "vibrate"}, {"ms", 50}}},
      {std::numeric_limits<float>::infinity(), {{"kind", "vibrate"}, {"ms", 50}}},
  };
  for (const Case& c : cases) {
    Haptics::Instance().ClearCalls();
    haptic->CollisionHaptic(c.volume);
    ASSERT_EQ(Calls().size(), 1u) << c.volume;
    EXPECT_EQ(Calls()[0], c.expected) << c.volume;
  }
  Haptics::Instance().ClearCalls();
  // Every ordered comparison with NaN is false, so a plain chain of upper limits would fall
  // through to the strongest vibration; the expected result is no call at all.
  haptic->CollisionHaptic(std::nanf(""));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FeedbackFixture, EveryVibrationIsGatedByTheSwitchAtTheMomentOfTheCall) {
  M_Haptic* haptic = MakeHaptic(false);
  // The order must match the expected list below entry by entry. For example, the fifth call has
  // loudness 0.3, between 0.25 and 0.5, and so stands for the 30 ms entry.
  const std::function<void()> calls[] = {
      [&] { haptic->ButtonClick(); },
      [&] { haptic->ImpactFeedbackLight(); },
      [&] { haptic->ImpactFeedbackHeavy(); },
      [&] { haptic->NotificationError(); },
      [&] { haptic->CollisionHaptic(0.3f); },
      [] { VibrationPresets::Pop(); },
      [] { VibrationPresets::Vibrate20ms(); },
      [] { VibrationPresets::Vibrate30ms(); },
      [] { VibrationPresets::Vibrate50ms(); },
  };
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"kind": "pop"}, {"kind": "pop"}, {"kind": "vibrate", "ms": 20}, {"kind": "vibrate", "ms": 50},
    {"kind": "vibrate", "ms": 30}, {"kind": "pop"}, {"kind": "vibrate", "ms": 20},
    {"kind": "vibrate", "ms": 30}, {"kind": "vibrate", "ms": 50}])");
  // The switch starts off (never touched), then a script turns it on between calls, then off.
  for (const auto& call : calls) call();
  EXPECT_TRUE(Calls().empty());
  // The store is written directly, past the manager and its toggle. The calls obey at once only
  // because the switch is read again on each call; a value cached at start would fail here.
  PrefStore::Instance().SetInt("HAPTIC", 1);
  for (const auto& call : calls) call();
  EXPECT_EQ(Calls(), expected);
  Haptics::Instance().ClearCalls();
  // A stored 2 counts as off even though no manager has woken since to correct it: only exactly 1
  // lets a vibration through.
  PrefStore::Instance().SetInt("HAPTIC", 2);
  for (const auto& call : calls) call();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FeedbackFixture, ManagersAreFoundByNameAndReachedThroughNamedHandlers) {
  // These failed lookups must not be remembered, since the same calls have to find the managers
  // once they exist.
  EXPECT_EQ(M_Audio::I(), nullptr);
  EXPECT_EQ(M_Haptic::I(), nullptr);
  M_Audio* audio = MakeAudio();
  M_Haptic* haptic = MakeHaptic();
  EXPECT_EQ(M_Audio::I(), audio);
  EXPECT_EQ(M_Haptic::I(), haptic);
  for (const char* name : {"M_Audio.ButtonClick", "M_Audio.AudioToogle", "M_Audio.VolumeOn", "M_Audio.VolumeOff",
                           "M_Audio.Play", "M_Haptic.HapticToogle", "M_Haptic.ButtonClick",
                           "M_Haptic.ImpactFeedbackLight", "M_Haptic.ImpactFeedbackHeavy",
                           "M_Haptic.NotificationError", "M_Haptic.CollisionHaptic"}) {
    EXPECT_TRUE(plat::HandlerRegistry::Has(name)) << name;
  }
  plat::HandlerRegistry::Call("M_Audio.AudioToogle", {});
  EXPECT_EQ(PrefStore::Instance().GetInt("AUDIO", -1), 0);
  plat::HandlerRegistry::Call("M_Audio.VolumeOn", {});
  EXPECT_EQ(ListenerAt(), Vec3(0, 0, 0));
  plat::HandlerRegistry::Call("M_Haptic.HapticToogle", {});
  // The toggle just before took the switch from its first-start 0 to 1, without which nothing
  // would be recorded. The loudness arrives as the first entry of the argument list, and 0.2 falls
  // in the 20 ms step.
  plat::HandlerRegistry::Call("M_Haptic.CollisionHaptic", {0.2});
  EXPECT_EQ(Calls(), nlohmann::json::parse(R"([{"kind": "vibrate", "ms": 20}])"));

  // A destroyed manager is looked up again.
  engine.scene().Destroy(audio->gameObject());
  engine.Frame(1.0f / 120);
  // A pointer kept from the earlier lookup would now refer to a destroyed component, so the lookup
  // has to notice this and give null.
  EXPECT_EQ(M_Audio::I(), nullptr);
}

TEST_F(FeedbackFixture, SceneDataFillsTheAudioManagerBeforeItWakes) {
  // Stored before the scene is built, so that the manager wakes with sound off. The volume of 0
  // checked below then cannot be the 0.5 left by SetUp.
  PrefStore::Instance().SetInt("AUDIO", 0);
  // The manager is listed before the listener and button it refers to, and before the AudioSource
  // on its own object. The references can only resolve if the whole tree is built before anything
  // wakes.
  const nlohmann::json node = nlohmann::json::parse(R"({
    "name": "Game",
    "children": [
      {"name": "M_Audio", "components": [
        {"type": "M_Audio", "A": ["ui_click", "ui_click_soft"], "B": ["coin_pick"],
         "NitroTapAudioClip": "nitro_tap", "AudioListener": "Camera/Listener",
         "AudioSource": "M_Audio", "AudioButtonTransform": "Canvas/AudioButton"},
        {"type": "AudioSource", "playOnAwake": false}]},
      {"name": "Camera", "children": [{"name": "Listener", "components": [{"type": "AudioListener"}]}]},
      {"name": "Canvas", "children": [{"name": "AudioButton", "children": [{"name": "On"}, {"name": "Off"}]}]}
    ]})");
  GameObject* game = plat::Resources::InstantiateNode(node, "test", nullptr);
  ASSERT_NE(game, nullptr);
  M_Audio* audio = game->FindChild("M_Audio")->GetComponent<M_Audio>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->A.size(), 2u);
  ASSERT_NE(audio->NitroTapAudioClip, nullptr);
  // The raised listener and the looks of the button show that the references were already filled
  // when the manager woke, not merely some time later.
  EXPECT_EQ(game->FindChild("Camera/Listener")->transform().localPosition(), Vec3(0, 9999, 0));
  EXPECT_EQ(plat::AudioListener::volume, 0.0f);
  EXPECT_TRUE(game->FindChild("Canvas/AudioButton/Off")->activeSelf());
  EXPECT_FALSE(game->FindChild("Canvas/AudioButton/On")->activeSelf());
}

}  // namespace
