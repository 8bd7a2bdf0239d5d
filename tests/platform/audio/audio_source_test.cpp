/*
 * Checks the gain arithmetic, the life of a playing sound and the device behind it. The fixture
 * puts a silent device in place, so tests can read back the gain, pitch and position handed to
 * each voice without hearing anything. A source is started by Play or PlayOneShot, and an engine
 * frame then brings its gain and voice up to date, which is why most checks follow a Run. The
 * device and the master volume are shared by the whole process, so the fixture sets both for each
 * test. The last tests go through WAV files and OpenAL.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace plat {
namespace {

constexpr float kDt = 1.0f / 120;

// Makes a square wave of plus and minus 0.5 that repeats each 20 samples, which is 400 Hz at this
// rate. The length is exact where timing matters: 0.5 s gives 4000 samples.
AudioClipPtr Tone(float seconds, const char* name = "tone") {
  const int rate = 8000;
  std::vector<float> s(size_t(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i % 20 < 10) ? 0.5f : -0.5f;
  return std::make_shared<AudioClip>(name, rate, std::move(s));
}

// Holds an engine with an audio system and a listener at the origin, so a source's distance is
// simply the length of its position unless a test moves the listener.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    AudioListener::volume = 1;
    auto device = std::make_unique<SilentAudioBackend>();
    // The raw pointer is taken before ownership moves to AudioDevice. It is good only until
    // another device is put in use.
    silent = device.get();
    AudioDevice::Use(std::move(device));
    engine.AddSystem(&system, 100);
    listenerObject = engine.scene().CreateObject("Listener");
    listener = listenerObject->AddComponent<AudioListener>();
  }
  // The master volume is static, so a value left by a test would otherwise reach tests outside
  // this fixture.
  void TearDown() override { AudioListener::volume = 1; }

  AudioSource* Source(const char* name, const Vec3& at, float spatialBlend, AudioClipPtr clip, bool loop) {
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    s->spatialBlend = spatialBlend;
    s->loop = loop;
    s->clip = std::move(clip);
    return s;
  }
  void Run(float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) engine.Frame(kDt);
  }

  Engine engine;
  AudioSystem system{false};
  SilentAudioBackend* silent = nullptr;
  GameObject* listenerObject = nullptr;
  AudioListener* listener = nullptr;
};

// Gain is 1 up to the minimum distance and 0 from the maximum on. The linear row at 60 gives (110
// - 60) / (110 - 10) = 0.5. The rows with a maximum not above the minimum, and with a minimum of
// 0, are there because a plain formula would divide by zero or turn negative.
TEST(AudioGainTest, DistanceAttenuationTable) {
  struct Case {
    AudioRolloff mode;
    float min, max, distance, expected;
  };
  // The logarithmic curve is min/distance shifted and scaled to reach exactly 0 at the maximum:
  // (0.5 - 0.002) / 0.998 is about 0.499, a little under the plain half.
  const float logHalf = (1.0f / 2.0f - 1.0f / 500.0f) / (1.0f - 1.0f / 500.0f);
  const Case cases[] = {
      {AudioRolloff::Logarithmic, 1, 500, 0, 1},
      {AudioRolloff::Logarithmic, 1, 500, 1, 1},
      {AudioRolloff::Logarithmic, 1, 500, 2, logHalf},
      {AudioRolloff::Logarithmic, 1, 500, 499.9f, 0.0000004f},
      {AudioRolloff::Logarithmic, 1, 500, 500, 0},
      {AudioRolloff::Logarithmic, 1, 500, 9999, 0},
      {AudioRolloff::Logarithmic, 0, 500, 0.0005f, 1},
      {AudioRolloff::Linear, 10, 110, 60, 0.5f},
      {AudioRolloff::Linear, 10, 110, 110, 0},
      {AudioRolloff::Linear, 10, 110, 5, 1},
      {AudioRolloff::Logarithmic, 5, 5, 5, 1},   // max not above min: a hard edge
      {AudioRolloff::Logarithmic, 5, 5, 5.01f, 0},
      {AudioRolloff::Linear, 20, 10, 15, 1},
      {AudioRolloff::Linear, 20, 10, 25, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DistanceAttenuation(c.mode, c.min, c.max, c.distance), c.expected, 1e-5f)
        << int(c.mode) << " " << c.min << " " << c.max << " at " << c.distance;
  }
  // Falls monotonically between the two distances.
  float last = 1;
  for (float d = 1; d < 500; d += 7) {
    const float g = DistanceAttenuation(AudioRolloff::Logarithmic, 1, 500, d);
    EXPECT_LE(g, last);
    last = g;
  }
}

// The blend mixes a flat part with a distance part. At 9999 units the distance part is 0, so
// volume 0.8 with blend 0.5 leaves 0.8 * 0.5 = 0.4, and a blend of 1 leaves nothing. Mute or a
// missing listener gives 0 whatever the other inputs are.
TEST(AudioGainTest, BlendVolumeAndMasterCombine) {
  ListenerInputs ear;
  ear.present = true;
  ear.position = {0, 9999, 0};
  GainInputs in;
  in.volume = 0.8f;
  in.spatialBlend = 0.5f;
  // Half positional at the far listener keeps the 2D half.
  EXPECT_NEAR(EffectiveGain(in, {0, 0, 0}, ear), 0.4f, 1e-6f);
  in.spatialBlend = 1;
  EXPECT_EQ(EffectiveGain(in, {0, 0, 0}, ear), 0.0f);
  in.spatialBlend = 0;
  // With blend 0 the distance drops out and the master volume multiplies the source's own: 0.8 *
  // 0.5 = 0.4.
  ear.volume = 0.5f;
  EXPECT_NEAR(EffectiveGain(in, {0, 0, 0}, ear), 0.4f, 1e-6f);
  in.mute = true;
  EXPECT_EQ(EffectiveGain(in, {0, 0, 0}, ear), 0.0f);
  in.mute = false;
  ear.present = false;
  EXPECT_EQ(EffectiveGain(in, {0, 0, 0}, ear), 0.0f);
  // Playback pitch stays above zero: 0 and negative values are raised to 0.01, and a NaN becomes
  // the normal pitch of 1.
  EXPECT_EQ(PlaybackPitch(0), 0.01f);
  EXPECT_EQ(PlaybackPitch(-1), 0.01f);
  EXPECT_EQ(PlaybackPitch(std::nanf("")), 1.0f);
}

// Moving the listener 9999 units up silences the positional sounds around the car but not the
// interface sounds, and the device is handed that gain.
TEST_F(AudioFixture, FarListenerSilencesPositionalSources) {
  // The two sources stand at the same point and differ in blend, so only that can explain their
  // different gains once the listener moves.
  AudioSource* engineSound = Source("Engine", {0, 0, 0}, 1, AudioClips::Get("engine_loop"), true);
  AudioSource* ui = Source("UI", {0, 0, 0}, 0, AudioClips::Get("ui_click"), false);
  engineSound->Play();
  ui->Play();
  Run(kDt);
  EXPECT_NEAR(engineSound->effectiveGain(), 1.0f, 1e-6f);
  EXPECT_NEAR(ui->effectiveGain(), 1.0f, 1e-6f);

  listenerObject->transform().SetLocalPosition({0, 9999, 0});
  Run(kDt);
  // Silence by distance does not stop the source. It plays on at gain 0, which lets it be heard
  // again when the listener returns.
  EXPECT_TRUE(engineSound->isPlaying());
  EXPECT_EQ(engineSound->effectiveGain(), 0.0f);
  // Computing the gain on demand must agree with the value stored by the last frame.
  EXPECT_EQ(engineSound->ComputeGain(AudioListener::Current()), 0.0f);
  EXPECT_NEAR(ui->effectiveGain(), 1.0f, 1e-6f);

  // Back at the origin the engine is heard again.
  listenerObject->transform().SetLocalPosition({0, 0, 0});
  Run(kDt);
  EXPECT_NEAR(engineSound->effectiveGain(), 1.0f, 1e-6f);
}

TEST_F(AudioFixture, ListenerUnderAParentIsReadInWorldSpaceEachFrame) {
  GameObject* camera = engine.scene().CreateObject("Camera");
  // From here on the listener's world position comes from the camera. Moving the camera to 98
  // leaves the listener's local position alone, yet the distance to the horn drops from 100 to 2.
  listenerObject->transform().SetParent(&camera->transform(), false);
  AudioSource* s = Source("Horn", {100, 0, 0}, 1, AudioClips::Get("engine_loop"), true);
  s->minDistance = 1;
  s->maxDistance = 500;
  s->Play();
  Run(kDt);
  const float far = s->effectiveGain();
  EXPECT_NEAR(far, DistanceAttenuation(AudioRolloff::Logarithmic, 1, 500, 100), 1e-6f);
  camera->transform().SetPosition({98, 0, 0});
  Run(kDt);
  EXPECT_NEAR(s->effectiveGain(), DistanceAttenuation(AudioRolloff::Logarithmic, 1, 500, 2), 1e-6f);
  EXPECT_GT(s->effectiveGain(), far);
}

TEST_F(AudioFixture, SilentDeviceIsGivenTheComputedGainPitchAndPosition) {
  AudioSource* s = Source("Engine", {3, 0, 4}, 1, AudioClips::Get("engine_loop"), true);
  s->volume = 0.5f;
  s->pitch = 1.25f;
  s->Play();
  Run(kDt);
  ASSERT_EQ(silent->voicesInUse(), 1);
  // Voice 1 is the first one handed out, which holds because each test starts with a new device.
  const VoiceParams* p = silent->Params(1);
  ASSERT_TRUE(p);
  // The point (3, 0, 4) is 5 units from the listener, so the curve gives about 0.198 and half
  // volume makes it about 0.099.
  EXPECT_NEAR(p->gain, 0.5f * DistanceAttenuation(AudioRolloff::Logarithmic, 1, 500, 5), 1e-6f);
  EXPECT_FLOAT_EQ(p->pitch, 1.25f);
  EXPECT_TRUE(p->positional);
  EXPECT_EQ(p->position, Vec3(3, 0, 4));
}

TEST_F(AudioFixture, MasterVolumeZeroMutesEverything) {
  AudioSource* ui = Source("UI", {0, 0, 0}, 0, AudioClips::Get("engine_loop"), true);
  ui->Play();
  // Set after Play, so the change has to reach a source that is already sounding, and again when
  // it is set back.
  AudioListener::volume = 0;
  Run(kDt);
  EXPECT_TRUE(ui->isPlaying());
  EXPECT_EQ(ui->effectiveGain(), 0.0f);
  AudioListener::volume = 1;
  Run(kDt);
  EXPECT_NEAR(ui->effectiveGain(), 1.0f, 1e-6f);
}

TEST_F(AudioFixture, NoListenerMeansNothingIsHeard) {
  AudioSource* ui = Source("UI", {0, 0, 0}, 0, AudioClips::Get("engine_loop"), true);
  ui->Play();
  // With the listener disabled there is no active one, and even a source with blend 0, which
  // ignores distance, falls to gain 0.
  listener->SetEnabled(false);
  Run(kDt);
  EXPECT_EQ(ui->effectiveGain(), 0.0f);
  EXPECT_EQ(AudioListener::Active(), nullptr);
  listener->SetEnabled(true);
  Run(kDt);
  EXPECT_EQ(AudioListener::Active(), listener);
  EXPECT_GT(ui->effectiveGain(), 0.0f);
}

// A one-time clip ends after its length at its pitch; a loop goes on and wraps its time.
TEST_F(AudioFixture, PlaybackEndsAfterLengthOverPitch) {
  struct Case {
    float pitch;
    float playsUntil;
  };
  // A 1-second clip lasts 1 / pitch seconds. Each case looks 0.05 s before that moment and 0.05 s
  // after it, which leaves room for whole frames.
  for (const Case c : {Case{1, 1.0f}, Case{2, 0.5f}, Case{0.5f, 2.0f}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource* s = Source("Once", {0, 0, 0}, 0, Tone(1.0f), false);
    s->pitch = c.pitch;
    s->Play();
    Run(c.playsUntil - 0.05f);
    EXPECT_TRUE(s->isPlaying());
    // The time is a position in the clip, not seconds on the clock: at pitch 2, 0.45 s of running
    // gives 0.9.
    EXPECT_NEAR(s->time(), (c.playsUntil - 0.05f) * c.pitch, 0.02f);
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(s->effectiveGain(), 0.0f);
  }
  AudioSource* looped = Source("Loop", {0, 0, 0}, 0, Tone(1.0f), true);
  looped->Play();
  Run(2.5f);
  EXPECT_TRUE(looped->isPlaying());
  // After 2.5 s the 1-second loop is halfway through its third pass, and its time is reported
  // within the clip.
  EXPECT_NEAR(looped->time(), 0.5f, 0.02f);
}

// The first shot sounds from 0 to 0.5 s and the second from 0.25 to 0.75 s. The checks fall at
// about 0.26, 0.56 and 0.86 s, so they see two, one and none. The source has no clip of its own,
// so isPlaying is true through its one-shots alone.
TEST_F(AudioFixture, OneShotsOverlapAndEndOnTheirOwn) {
  AudioSource* s = Source("Hits", {0, 0, 0}, 1, nullptr, false);
  s->PlayOneShot(Tone(0.5f, "short"), 0.5f);
  Run(0.25f);
  s->PlayOneShot(Tone(0.5f, "short2"), 1.0f);
  Run(kDt);
  EXPECT_EQ(s->oneShotsPlaying(), 2);
  EXPECT_TRUE(s->isPlaying());
  Run(0.3f);  // the first is over, the second still sounds
  EXPECT_EQ(s->oneShotsPlaying(), 1);
  EXPECT_TRUE(s->isPlaying());
  Run(0.3f);
  EXPECT_EQ(s->oneShotsPlaying(), 0);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(silent->voicesInUse(), 0);  // finished one-shots give their voices back
}

TEST_F(AudioFixture, OneShotsAreHeardAtTheSourcePositionWithTheirScale) {
  AudioSource* s = Source("Hits", {0, 9999, 0}, 1, nullptr, false);
  s->PlayOneShot(AudioClips::Get("impact_heavy"), 1.0f);
  Run(kDt);
  ASSERT_EQ(silent->voicesInUse(), 1);
  // Far away the one-shot keeps its voice at gain 0.
  EXPECT_EQ(silent->Params(1)->gain, 0.0f);
  s->transform().SetPosition({0, 0, 0});
  // Position and volume are changed while the shot sounds and must both reach it. At distance 0
  // the gain is volume 0.5 times scale 1.
  s->volume = 0.5f;
  Run(kDt);
  EXPECT_NEAR(silent->Params(1)->gain, 0.5f, 1e-6f);
}

TEST_F(AudioFixture, StopEndsClipAndOneShotsAndPauseHoldsTime) {
  AudioSource* s = Source("Src", {0, 0, 0}, 0, Tone(2.0f), false);
  s->Play();
  s->PlayOneShot(Tone(2.0f, "extra"));
  Run(0.5f);
  s->Pause();
  // One-shots count as playing, so a false here means that the pause holds the extra one as well
  // as the clip.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  const float held = s->time();
  Run(0.5f);
  EXPECT_FLOAT_EQ(s->time(), held);
  s->UnPause();
  Run(0.25f);
  EXPECT_NEAR(s->time(), held + 0.25f, 0.02f);
  // Stop ends the clip and drops the one-shots, though both still had over a second to go.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotsPlaying(), 0);
  // Seeking.
  s->Play();
  // Seeking to 1.5 s of the 2-second clip leaves half a second, so a run of 0.6 s must reach the
  // end.
  s->SetTime(1.5f);
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  Run(0.6f);
  EXPECT_FALSE(s->isPlaying());
}

// A detached source stays quiet until Attach wakes it. While playOnAwake is on, activating the
// object starts it again, not just the first wake; with it off, enabling the component leaves it
// silent.
TEST_F(AudioFixture, PlayOnAwakeAndDisableStop) {
  GameObject* o = engine.scene().CreateDetached("Ambient");
  auto* s = o->AddComponent<AudioSource>();
  s->clip = AudioClips::Get("nitro_loop");
  s->loop = true;
  EXPECT_FALSE(s->isPlaying());
  engine.scene().Attach(o);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  Log::ClearEntries();
  s->Play();  // inactive: refused with a warning
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(Log::Entries().empty());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->playOnAwake = false;
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, SwappingTheClipStopsTheOldOne) {
  AudioSource* s = Source("Tyres", {0, 0, 0}, 0, AudioClips::Get("tyre_roll_asphalt"), true);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // The clip is a plain field, so assigning it bypasses SetClip. The source must still say it has
  // stopped before any frame runs, and the new clip must not start by itself.
  s->clip = AudioClips::Get("tyre_skid_asphalt");
  EXPECT_FALSE(s->isPlaying());  // at once, like the device would
  Run(kDt);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  s->SetClip(AudioClips::Get("tyre_roll_grass"));
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, ClipAtPointPlaysPositionallyAndRemovesItself) {
  AudioSource* s = AudioSource::PlayClipAtPoint(Tone(0.3f), {0, 0, 2}, 0.6f);
  ASSERT_TRUE(s);
  // This reference turns false once the object is destroyed, so the end can be seen without
  // touching the source pointer again.
  Ref<GameObject> object(s->gameObject());
  EXPECT_EQ(s->spatialBlend, 1.0f);
  Run(kDt);
  EXPECT_NEAR(s->effectiveGain(), 0.6f * DistanceAttenuation(AudioRolloff::Logarithmic, 1, 500, 2), 1e-6f);
  // The clip lasts 0.3 s. The object must still be there at about 0.26 s and be gone at about 0.36
  // s.
  Run(0.25f);
  EXPECT_TRUE(object);
  Run(0.1f);
  EXPECT_FALSE(object);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
}

TEST_F(AudioFixture, DestroyedSourcesFreeTheirVoicesAndClipsOutliveNothing) {
  AudioSource* s = Source("Src", {0, 0, 0}, 0, Tone(1.0f), true);
  s->Play();
  s->PlayOneShot(Tone(1.0f));
  // The clip and the one-shot hold a voice each, taken at once by the calls and not at the next
  // frame.
  EXPECT_EQ(silent->voicesInUse(), 2);
  engine.scene().Destroy(s->gameObject());
  // The voices are counted after a frame has run, with the source gone and neither sound finished:
  // the clip was looping and the one-shot had most of its second left.
  Run(kDt);
  EXPECT_EQ(silent->voicesInUse(), 0);
}

TEST_F(AudioFixture, DumpListsWhatPlays) {
  AudioSource* a = Source("EngineSound", {0, 0, 0}, 1, AudioClips::Get("engine_loop"), true);
  // This source is never started, so the dump must leave it out and list a single entry.
  Source("Quiet", {0, 0, 0}, 1, AudioClips::Get("coin_pick"), false);
  a->Play();
  Run(kDt);
  const nlohmann::json dump = AudioSystem::DumpState();
  EXPECT_EQ(dump["device"], "silent");
  EXPECT_EQ(dump["listener"], nlohmann::json::array({0, 0, 0}));
  ASSERT_EQ(dump["playing"].size(), 1u);
  EXPECT_EQ(dump["playing"][0]["object"], "EngineSound");
  EXPECT_EQ(dump["playing"][0]["clip"], "engine_loop");
  EXPECT_EQ(dump["playing"][0]["loop"], true);
}

TEST_F(AudioFixture, ReplacingTheDeviceStopsSourcesSafely) {
  AudioSource* s = Source("Src", {0, 0, 0}, 0, Tone(1.0f), true);
  s->Play();
  // The silent device is replaced here, so the fixture's pointer to it must not be used for the
  // rest of the test. The source drops to stopped at once, and a new Play works after the change.
  AudioDevice::Use(nullptr);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Run(kDt);
}

TEST_F(AudioFixture, ClipsLoadFromTemplatesByName) {
  GameObject* o = engine.scene().CreateObject("FromData");
  auto* s = o->AddComponent<AudioSource>();
  FieldContext ctx;
  // Clip and rolloff are given by name. Saving must write the same names back, not an enum number
  // or the samples.
  LoadFields(*s, Json::parse(R"({"clip": "glass_break", "spatialBlend": 1, "rolloffMode": "Linear",
                                 "maxDistance": 50})"),
             ctx);
  ASSERT_TRUE(s->clip);
  EXPECT_EQ(s->clip->name(), "glass_break");
  EXPECT_EQ(s->rolloffMode, AudioRolloff::Linear);
  const Json saved = SaveFields(*s, ctx);
  EXPECT_EQ(saved["clip"], "glass_break");
  EXPECT_EQ(saved["rolloffMode"], "Linear");
}

TEST(WavFileTest, RoundTripKeepsSamples) {
  // The process id in the folder name keeps test programs running side by side from sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("plimtor_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AudioClipPtr clip = AudioClips::Get("coin_pick");
  const std::string path = (dir / "coin.wav").string();
  ASSERT_TRUE(WriteWav(*clip, path));
  AudioClipPtr back = ReadWav(path, "coin");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sampleRate(), clip->sampleRate());
  ASSERT_EQ(back->sampleCount(), clip->sampleCount());
  // Each 97th sample is compared, within 1/16000, so small rounding in the file is allowed.
  for (size_t i = 0; i < clip->sampleCount(); i += 97) EXPECT_NEAR(back->samples()[i], clip->samples()[i], 1.0f / 16000);
  // The text has the opening marks of a WAV file but no usable content, so the reader has to look
  // past the header.
  std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
  EXPECT_FALSE(ReadWav((dir / "bad.wav").string(), "bad"));
  EXPECT_FALSE(ReadWav((dir / "missing.wav").string(), "missing"));
  std::filesystem::remove_all(dir);
}

// The real device through OpenAL Soft's null output, which needs no sound card.
TEST(OpenALBackendTest, PlaysAndReportsStateOnTheNullDevice) {
  // OpenAL Soft reads this variable when it sets itself up, so it has to be set before the device
  // is opened.
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::string error;
  auto device = OpenALAudioBackend::Open(&error);
  // Where no device can be opened, the test is skipped with the reason and does not fail.
  if (!device) GTEST_SKIP() << error;
  AudioClipPtr clip = AudioClips::Get("engine_loop");
  const VoiceId v = device->CreateVoice();
  ASSERT_NE(v, 0u);
  VoiceParams p;
  p.gain = 0.5f;
  p.positional = true;
  p.position = {1, 2, 3};
  device->SetParams(v, p);
  device->Start(v, *clip, true, 0.25f);
  EXPECT_EQ(device->State(v), VoiceState::Playing);
  // Playback starts at 0.25 s, and the limit is slightly lower so that a coarse offset from the
  // device still passes.
  EXPECT_GE(device->Offset(v), 0.2f);
  device->Pause(v);
  EXPECT_EQ(device->State(v), VoiceState::Paused);
  device->Resume(v);
  EXPECT_EQ(device->State(v), VoiceState::Playing);
  device->ForgetClip(*clip);  // detaches the buffer from the voice that plays it
  EXPECT_EQ(device->State(v), VoiceState::Stopped);
  device->DestroyVoice(v);
  // Asking for the state of a destroyed voice must still give an answer, and that answer is
  // Stopped.
  EXPECT_EQ(device->State(v), VoiceState::Stopped);
}

}  // namespace
}  // namespace plat
