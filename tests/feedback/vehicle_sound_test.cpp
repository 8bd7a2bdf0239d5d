// The car's sounds against a test car whose speed, wheel slips and grounds the test sets: ground
// sounds by speed, slip and the wheels on each ground; impacts and scrapes; the engine pitch; the
// exhaust puffs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../vehicle_sim/vehicle_fixture.h"
#include "feedback/car_sfx.h"
#include "feedback/car_vfx.h"
#include "feedback/m_haptic.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"

namespace {

using plat::AudioSource;
using plat::Haptics;
using vehicle_testing::Vec3;
using plat::GameObject;

// A frame lasts 0.01 s, so frame counts in the tests read as hundredths of a second: Frame(60) is
// 0.6 s.
constexpr float kFrame = 1.0f / 100;
constexpr int kObstacleLayer = 11;

// Builds the clip in memory from 8000 equal samples, so no sound file is needed. The name matters,
// since the impact test tells clips apart by it.
plat::AudioClipPtr Clip(const char* name) {
  return std::make_shared<plat::AudioClip>(name, 8000, std::vector<float>(8000, 0.1f));
}

// Each ground gets its own roll and skid clips as separate objects, so comparing clip pointers
// shows both which ground is heard and whether it rolls or skids.
GroundConfigPtr Ground(const char* name) {
  auto g = std::make_shared<GroundConfig>();
  g->Caption = name;
  g->IdleAudioClip = Clip((std::string(name) + "_roll").c_str());
  g->SlipAudioClip = Clip((std::string(name) + "_skid").c_str());
  return g;
}

// Builds a car whose controller and wheels are switched off, so that the readings the sound and
// effect components see are the ones a test writes. A test sets speed, slip, ground or
// revolutions, runs frames, then looks at the audio sources, the recorded vibrations or the
// particles.
class CarSoundTest : public vehicle_testing::VehicleTest {
 protected:
  void SetUp() override {
    engine.AddSystem(&audio, 100);  // lets the silent device's clips run out
    plat::PrefStore::Instance().DeleteAll();
    // Has to follow DeleteAll, which would wipe this entry as well.
    plat::PrefStore::Instance().SetInt("HAPTIC", 1);
    Haptics::Instance().ClearCalls();
    GameObject* eye = engine.scene().CreateObject("Eye");
    // The camera stands 12 units behind the origin and 4 above it. Impacts are heard only from a
    // car that is in view, so the impact tests depend on this object.
    eye->transform().SetPosition({0, 4, -12});
    eye->AddComponent<plat::Camera>();
    engine.scene().CreateObject("M_Haptic")->AddComponent<M_Haptic>();
    plat::PrefStore::Instance().SetInt("HAPTIC", 1);

    // Set before BuildCar, because the components have to find their sources and clips already
    // wired when the car is activated. The hook hangs its objects under the car, which is why it
    // cannot run any earlier than the car's creation.
    beforeActivate = [this] {
      GameObject* sounds = engine.scene().CreateObject("Sounds", car);
      engineSource = MakeSource("Engine", sounds, Clip("engine"));
      // Has no clip of its own: the wheel sounds come from the ground configs and play on the
      // sources kept in WheelSounds.
      wheelsRef = MakeSource("Wheels", sounds, nullptr);
      frictionRef = MakeSource("Friction", sounds, Clip("scrape"));
      sfx = sounds->AddComponent<CarSFX>();
      sfx->EngineSource = engineSource;
      sfx->WheelsEffectSourceRef = wheelsRef;
      sfx->FrictionEffectSourceRef = frictionRef;
      sfx->DefaultCollisionClip = Clip("bang");
      sfx->DefaultFrictionClip = frictionRef->clip;
      GameObject* effects = engine.scene().CreateObject("Effects", car);
      exhaust = engine.scene().CreateObject("Exhaust", effects)->AddComponent<plat::ParticleSystem>();
      // With its own emission off, the particles counted in the exhaust test come from CarVFX
      // asking for them.
      exhaust->emissionRate = 0;
      vfx = effects->AddComponent<CarVFX>();
      vfx->ExhaustParticles = {exhaust};
    };
    BuildCar();
    // The test drives every reading itself.
    controller->SetEnabled(false);
    for (auto* w : wheels) w->SetEnabled(false);
    // These limits fix the pitch table further down: 4000 lies exactly halfway between 1000 and
    // 7000.
    controller->Engine.MinRPM = 1000;
    controller->Engine.MaxRPM = 7000;
    asphalt = Ground("asphalt");
    grass = Ground("grass");
    OnGround(asphalt, 0);
    body->SetKinematic(true);  // held in the camera's view, touching nothing
    // Past the first visibility test (it looks every half second).
    Frame(60);
  }

  AudioSource* MakeSource(const char* name, GameObject* parent, plat::AudioClipPtr clip) {
    auto* s = engine.scene().CreateObject(name, parent)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = true;
    // Nothing sounds until it is told to play, so isPlaying in the tests reflects a decision of
    // the component.
    s->playOnAwake = false;
    return s;
  }

  // Every wheel on one ground, all with the same slip.
  void OnGround(const GroundConfigPtr& g, float slip) {
    for (auto* w : wheels) {
      w->SetCurrentGroundConfig(g);
      w->SetSlipNormalized(slip);
    }
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Holds until the next call, since the controller that would otherwise update the motion is
  // switched off.
  void Drive(float speed) { controller->SetMotion(speed, 0); }

  // The map is keyed by the config's address. A ground without an entry gives null, so tests
  // assert on the result before using it.
  AudioSource* GroundSource(const GroundConfigPtr& g) {
    auto found = sfx->WheelSounds.find(g.get());
    return found == sfx->WheelSounds.end() ? nullptr : found->second.Source.get();
  }

  // A contact whose relative velocity is `velocity` and normal `normal`, with an object on `layer`.
  void Hit(Vec3 velocity, Vec3 normal = {0, 0, -1}, int layer = kObstacleLayer) {
    // One wall serves all hits of a test; only its layer changes from hit to hit.
    if (!other) other = engine.scene().CreateObject("Wall");
    other->SetLayer(layer);
    // The collision keeps just a pointer to this list, so the list is a member and outlives the
    // call.
    contacts = {plat::ContactPoint{{0, 0.5f, 2}, glm::normalize(normal)}};
    plat::Collision c;
    c.gameObject = other;
    c.contactList = &contacts;
    c.relativeVelocity = velocity;
    // Raises the controller's collision event directly, so no physics step is needed and the
    // velocity and normal arrive exactly as given.
    controller->CollisionAction.Invoke(controller, c);
  }
  static const nlohmann::json& Calls() { return Haptics::Instance().Calls(); }
  // Counts the playing sources whose object is named "One shot audio". The car's looping sources
  // have other names and stay out of the count. A clip from an earlier hit still counts until it
  // ends.
  int ImpactSounds() {
    int n = 0;
    for (const auto& s : AudioSource::PlayingState()) n += s["object"] == "One shot audio";
    return n;
  }

  plat::AudioSystem audio{false};
  CarSFX* sfx = nullptr;
  CarVFX* vfx = nullptr;
  AudioSource* engineSource = nullptr;
  AudioSource* wheelsRef = nullptr;
  AudioSource* frictionRef = nullptr;
  plat::ParticleSystem* exhaust = nullptr;
  GroundConfigPtr asphalt, grass;
  GameObject* other = nullptr;
  std::vector<plat::ContactPoint> contacts;
};

// The rows show the switch at a slip of exactly 0.4: 0.39 still rolls, 0.4 skids. Pitch equals the
// slip from there up and stays at 0.4 below it. The last row returns to zero slip to prove that a
// skid turns back into a roll.
TEST_F(CarSoundTest, GroundSoundFollowsSpeedAndTurnsToASkidWithSlip) {
  struct Case {
    float slip;
    bool skid;
    float pitch;
  } cases[] = {{0.39f, false, 0.4f}, {0.4f, true, 0.4f}, {0.7f, true, 0.7f}, {0.0f, false, 0.4f}};
  Drive(15);  // half of full-volume speed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slip);
    OnGround(asphalt, c.slip);
    Frame(60);  // faded in (3 volume units per second) and steady
    AudioSource* s = GroundSource(asphalt);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip, c.skid ? asphalt->SlipAudioClip : asphalt->IdleAudioClip);
    // Volume is the share of the full-volume speed: 15 / 30 = 0.5, whatever the slip.
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->pitch, c.pitch);
  }
}

TEST_F(CarSoundTest, StandingStillFadesTheGroundSoundOutAndStopsIt) {
  Drive(30);
  Frame(60);
  AudioSource* s = GroundSource(asphalt);
  ASSERT_TRUE(s && s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 1.0f);
  Drive(0);
  Frame(10);  // 0.1 s at 3 per second
  // Ten frames take away 0.1 * 3 = 0.3 from the full volume. The tolerance is just above one
  // frame's step of 0.03, so the fade may start a frame early or late.
  EXPECT_NEAR(s->volume, 0.7f, 0.031f);
  EXPECT_TRUE(s->isPlaying());
  // 40 frames in all would take away 1.2, more than the full volume, so the fade has reached zero
  // and the source must have stopped.
  Frame(30);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.0f);
}

TEST_F(CarSoundTest, EachGroundHasItsOwnSourceThatStopsWhenNoWheelIsOnIt) {
  Drive(30);
  // Moves a single wheel to grass while the others stay on asphalt, so both grounds have to be
  // heard at once.
  wheels[3]->SetCurrentGroundConfig(grass);
  Frame(60);
  AudioSource* onAsphalt = GroundSource(asphalt);
  AudioSource* onGrass = GroundSource(grass);
  ASSERT_TRUE(onAsphalt && onGrass);
  EXPECT_NE(onAsphalt, onGrass);
  EXPECT_TRUE(onGrass->isPlaying());
  EXPECT_EQ(onGrass->clip, grass->IdleAudioClip);
  wheels[3]->SetCurrentGroundConfig(asphalt);
  Frame(60);
  EXPECT_FALSE(onGrass->isPlaying());
  EXPECT_TRUE(onAsphalt->isPlaying());
  // A dead wheel is not heard on any ground.
  wheels[0]->Health = 0;
  // This is the only wheel on grass, so the grass source would start again if a wheel with no
  // health still counted.
  wheels[0]->SetCurrentGroundConfig(grass);
  Frame(60);
  EXPECT_FALSE(onGrass->isPlaying());
}

// Volume is the speed over a divider taken from the entry's upper bound: 10 / 40 = 0.25, and 10 /
// 80 is treated as 10 / 40. Without an upper bound the result is 0.5, which means a divider of 20.
// The vibration lengthens with the volume, from 20 ms at 0.25 to 50 ms at about 0.98.
TEST_F(CarSoundTest, ImpactLoudnessComesFromTheMatchingEntryAndIsFeltAsAVibration) {
  struct Case {
    float speed;
    float entryMax;  // infinity: no upper bound, the default divider
    float volume;
    int ms;
  } cases[] = {
      {10, 40, 0.25f, 20},
      {10, std::numeric_limits<float>::infinity(), 0.5f, 30},
      {10, 80, 0.25f, 20},  // a divider above 40 counts as 40
      {20, 20.5f, 20 / 20.5f, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryMax);
    // The layers are a bit mask, so bit 11 matches the wall's layer. The speed must also lie
    // within the entry's range: 20 still fits below 20.5.
    sfx->CollisionEvents = {ColissionEvent{Clip("crunch"), 1 << kObstacleLayer, 0, c.entryMax}};
    Haptics::Instance().ClearCalls();
    // Waits 0.2 s, longer than the minimum gap between impacts, so the hit is not swallowed.
    Frame(20);
    Hit({0, 0, -c.speed});
    ASSERT_EQ(ImpactSounds(), 1);
    auto played = AudioSource::PlayingState();
    for (const auto& s : played) {
      if (s["object"] != "One shot audio") continue;
      EXPECT_EQ(s["clip"], "crunch");
      EXPECT_NEAR(s["volume"].get<double>(), c.volume, 1e-5);
    }
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0]["ms"], c.ms);
    Frame(200);  // the clip ends and its object goes
  }
  // Another layer misses the entry and gets the default clip.
  Frame(20);
  Hit({0, 0, -10}, {0, 0, -1}, 0);
  for (const auto& s : AudioSource::PlayingState()) {
    if (s["object"] == "One shot audio") EXPECT_EQ(s["clip"], "bang");
  }
}

TEST_F(CarSoundTest, ImpactsCloserThanTheMinimumGapAreSilentAndDoNotVibrate) {
  Frame(20);
  Hit({0, 0, -10});
  Frame(5);  // 0.05 s
  Hit({0, 0, -10});
  EXPECT_EQ(ImpactSounds(), 1);
  EXPECT_EQ(Calls().size(), 1u);
  // The third hit comes 0.11 s after the first and 0.06 s after the silent one. The hits together
  // place the minimum gap between 0.05 and 0.11 s.
  Frame(6);
  Hit({0, 0, -10});
  // The first clip is still playing 0.11 s after it began, so both are counted.
  EXPECT_EQ(ImpactSounds(), 2);
}

TEST_F(CarSoundTest, AGlancingContactScrapesAndTheScrapeDiesAwayAfterHalfASecond) {
  Drive(15);
  Frame(20);
  // The normalized normal has a share of only about 0.1 along the motion, so the contact counts as
  // a scrape, with neither an impact sound nor a vibration.
  Hit({0, 0, -10}, {1, 0, 0.1f});  // almost perpendicular to the motion
  EXPECT_EQ(ImpactSounds(), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(frictionRef->isPlaying());
  EXPECT_EQ(sfx->CurrentFrictionClip, frictionRef->clip);
  Frame(25);
  // After 0.25 s half of the scrape's half second is left, and a speed of 15 gives a factor of
  // 0.5, so the volume is 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(frictionRef->volume, 0.5f * 0.5f, 0.03f);  // half the speed factor
  // Pitch is 0.4 plus the speed factor, and unlike the volume it does not fall as the scrape dies
  // away.
  EXPECT_NEAR(frictionRef->pitch, 0.4f + 0.5f, 1e-5);
  // Brings the total to 0.52 s, just past the half second.
  Frame(27);
  EXPECT_FALSE(frictionRef->isPlaying());
  // Too slow to scrape.
  Drive(0.5f);
  Frame(20);
  // The contact is as fast as before; only the car's own speed has dropped, and that alone keeps
  // the scrape silent.
  Hit({0, 0, -10}, {1, 0, 0});
  EXPECT_FALSE(frictionRef->isPlaying());
}

TEST_F(CarSoundTest, AnUnseenCarMakesNoImpactSound) {
  bodyRenderer->SetEnabled(false);
  Frame(80);  // past the visibility test's interval
  Hit({0, 0, -10});
  EXPECT_EQ(ImpactSounds(), 0);
  EXPECT_TRUE(Calls().empty());
}

// Pitch runs from 0.5 at the lowest revolutions to 1.5 at the highest: 4000 gives 0.5 + 3000 /
// 6000 = 1.0. Values outside the limits, 500 and 9000, are clamped. One frame per row is enough
// because the pitch is not smoothed.
TEST_F(CarSoundTest, EnginePitchFollowsTheRevolutions) {
  struct Case {
    float rpm, pitch;
  } cases[] = {{1000, 0.5f}, {500, 0.5f}, {4000, 1.0f}, {7000, 1.5f}, {9000, 1.5f}};
  for (const Case& c : cases) {
    controller->EngineRPM = c.rpm;
    Frame();
    EXPECT_FLOAT_EQ(engineSource->pitch, c.pitch) << c.rpm;
  }
}

// A load of 0.05 gives no particles and 0.1 already does, so the threshold lies between them, or
// at 0.1 itself.
TEST_F(CarSoundTest, ExhaustPuffsOnlyUnderLoad) {
  controller->EngineLoad = 0.05f;
  Frame(10);
  EXPECT_EQ(exhaust->particleCount(), 0);
  controller->EngineLoad = 0.1f;
  Frame(10);
  EXPECT_GT(exhaust->particleCount(), 0);
}

TEST(CarSoundSetup, WithoutAVehicleAboveTheComponentsReportAndSwitchOff) {
  // The log is shared by the whole process, so older entries must go before lines are counted.
  plat::Log::ClearEntries();
  plat::Engine engine;
  GameObject* loose = engine.scene().CreateObject("Loose");
  auto* sfx = loose->AddComponent<CarSFX>();
  auto* vfx = loose->AddComponent<CarVFX>();
  engine.Frame(kFrame);
  EXPECT_FALSE(sfx->enabled());
  EXPECT_FALSE(vfx->enabled());
  int lines = 0;
  for (const auto& e : plat::Log::Entries()) {
    lines += e.message.find("VehicleSFX without VehicleController in parent") != std::string::npos ||
             e.message.find("VehicleVFX without VehicleController in parent") != std::string::npos;
  }
  // One line from each component: neither may stay quiet, and neither may repeat its report.
  EXPECT_EQ(lines, 2);
}

}  // namespace
