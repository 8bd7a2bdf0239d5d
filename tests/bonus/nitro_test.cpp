// The nitro: the watcher's end of the ramp run, and the taps, the firing and the push on a small
// scene with a moving car.
#include <gtest/gtest.h>

#include "bonus/m_nitro.h"
#include "bonus/nitro_run_watch.h"
#include "flow/m_level.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "vehicle/car_controller.h"

namespace {
using plat::Vec3;

// Frames of 0.1 s; the car's distance to the end of the road follows `distance(t)`. The first
// frame is the first progress, so the waits count from there (give or take a frame of rounding).
template <class F>
float RunEndsAfter(F distance, float speed) {
  NitroRunWatch watch;
  float t = 0;
  for (int i = 0; i < 300; ++i) {
    t += 0.1f;
    if (watch.Step(distance(t), speed, 0.1f)) return t;
  }
  return -1;
}

TEST(NitroRunWatch, EndsWhenTheCarStopsGettingCloser) {
  // Five units closer every two seconds: progress keeps coming, so only the 10 s limit ends it.
  EXPECT_NEAR(RunEndsAfter([](float t) { return 200 - 5 * std::floor(t / 2); }, 5), 10.05f, 0.1f);
  // Standing still (speed below 1): 3 s after the last progress.
  EXPECT_NEAR(RunEndsAfter([](float) { return 100.0f; }, 0.5f), 3.15f, 0.1f);
  // Creeping on without gaining a five-unit step: 6 s.
  EXPECT_NEAR(RunEndsAfter([](float t) { return 100 - 0.2f * t; }, 2), 6.15f, 0.1f);
}

class NitroScene : public ::testing::Test {
 protected:
  NitroScene() {
    plat::Time::Reset();
    plat::TweenManager::Instance().Clear();
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
    plat::PrefStore::Instance().Open(":memory:");
    plat::Scene& scene = engine.scene();
    level = scene.CreateObject("M_Level")->AddComponent<M_Level>();
    level->IsWorkingCreateLevel = true;
    car = scene.CreateObject("Car");
    body = car->AddComponent<plat::Rigidbody>();
    body->SetUseGravity(false);
    controller = car->AddComponent<CarController>();
    for (const char* side : {"Nos_L", "Nos_R"}) {
      plat::GameObject* flame = scene.CreateObject(side, car);
      flame->SetActive(false);
      controller->NosPSList.emplace_back(flame);
    }
    level->CurrentCar = car;
    nitro = scene.CreateObject("M_Nitro")->AddComponent<M_Nitro>();
    Frames(1);
    body->SetVelocity({0, 0, 10});
  }
  ~NitroScene() override {
    M_Nitro::NitroValue = nullptr;
    plat::TweenManager::Instance().Clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }

  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  M_Level* level = nullptr;
  plat::GameObject* car = nullptr;
  plat::Rigidbody* body = nullptr;
  CarController* controller = nullptr;
  M_Nitro* nitro = nullptr;
};

TEST_F(NitroScene, TapsBeforeTheNitroIsOnAreIgnored) {
  nitro->TapTapTap();
  Frames(70);
  EXPECT_EQ(nitro->Taps(), 0);
  EXPECT_FLOAT_EQ(nitro->nitroSliderValue, 0);
  EXPECT_FALSE(nitro->IsNitroActive);
}

TEST_F(NitroScene, FourTapsFillTheBarAndFireWhenTheLastAnimationEnds) {
  nitro->NitroOn();
  for (int i = 0; i < 3; ++i) {
    nitro->TapTapTap();
    Frames(1);
  }
  EXPECT_FLOAT_EQ(nitro->nitroSliderValue, -0.75f);
  nitro->TapTapTap();
  nitro->TapTapTap();  // a fifth tap in the same frame changes nothing
  EXPECT_EQ(nitro->Taps(), 4);
  EXPECT_FLOAT_EQ(nitro->nitroSliderValue, -1);
  Frames(55);  // not yet: the fourth tap's bar animation runs 0.5 s
  EXPECT_FALSE(nitro->IsNitroActive);
  EXPECT_TRUE(nitro->IsWorkingNitroOn);
  Frames(10);
  EXPECT_TRUE(nitro->IsNitroActive);
  EXPECT_FALSE(nitro->IsWorkingNitroOn);
  Frames(24);  // the flames light 0.1 s after firing, and the push begins
  EXPECT_TRUE(M_Nitro::FlamesShown());
  EXPECT_GT(body->velocity().z, 10.5f);
  // A full bar drains in 2 s; then the flames go out and the push stops.
  Frames(250);
  EXPECT_FALSE(M_Nitro::FlamesShown());
  const float after = body->velocity().z;
  EXPECT_NEAR(after, 10 + nitro->PushedSpeed(), 0.05f);
  Frames(30);
  EXPECT_FLOAT_EQ(body->velocity().z, after);
  // Tapping is over until another level switches the nitro on.
  nitro->TapTapTap();
  EXPECT_EQ(nitro->Taps(), 4);
}

TEST_F(NitroScene, TheNitroLevelSelectsThePush) {
  M_Nitro::NitroValue = [](int level) { return level == 0 ? 1.0f : 2.0f; };
  float pushed[2];
  for (int level : {0, 1}) {
    plat::PrefStore::Instance().SetInt("NitroLevel", level);
    nitro->Push(0.5f);
    pushed[level] = body->velocity().z;
    body->SetVelocity({0, 0, 10});
  }
  EXPECT_NEAR(pushed[0] - 10, 6.6f, 1e-3);
  EXPECT_NEAR(pushed[1] - 10, 13.2f, 1e-3);
}

}  // namespace
