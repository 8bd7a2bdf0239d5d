/*
 * Steps a particle system by hand and through the engine's frame loop, checking how many particles
 * live, where they are and when playing ends. The fixture hands over a stopped, empty system, so
 * Emit() or Play() followed by Simulate() with chosen steps gives exact counts. The last test adds
 * an object of its own instead, because there activation has to start the system and
 * engine.Frame() has to step it.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"

using namespace plat;

namespace {
struct ParticleFixture : ::testing::Test {
  Engine engine;
  ParticleSystem* ps = nullptr;
  void SetUp() override {
    // Clock and random state are static and outlive a test, so both are set before the scene is
    // built.
    Time::Reset();
    Random::InitState(7);
    GameObject* o = engine.scene().CreateObject("Smoke");
    ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(true);
  }
};
}  // namespace

TEST_F(ParticleFixture, EmitAddsAtOnceUpToTheCap) {
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(2);
  EXPECT_EQ(ps->particleCount(), 2);
  ps->maxParticles = 5;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Emit(-3);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleFixture, ParticlesDieAtTheEndOfTheirLifetimeAndMoveMeanwhile) {
  ps->startLifetime = 1.0f;
  ps->startSpeed = 2.0f;
  ps->shapeAngle = 0;
  ps->Emit(3);
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->particleCount(), 3);
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);  // forward
  ps->Simulate(0.49f);
  EXPECT_EQ(ps->particleCount(), 3);
  // The ages run 0.5, 0.99, then 1.01 s, so the lifetime of 1 s is bracketed closely without
  // testing the exact boundary.
  ps->Simulate(0.02f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, EmissionRateOverTimeAndStop) {
  ps->emissionRate = 50;
  ps->startLifetime = 10;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  // One step is worth 50 / 60 = 0.83 of a particle; dropping the fraction would never emit
  // anything.
  for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 50);  // fractions carry over between frames
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 50);  // living particles stay after Stop()
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  // Rate zero: playing but not emitting.
  ps->emissionRate = 0;
  ps->Play();
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleFixture, OneShotStopsAfterItsDuration) {
  ps->loop = false;
  ps->duration = 0.5f;
  ps->emissionRate = 10;
  ps->startLifetime = 10;
  ps->Play();
  ps->Simulate(0.4f);
  EXPECT_TRUE(ps->isPlaying());
  // The first step gives 10 x 0.4 = 4 particles, the rest of the cycle 10 x 0.1 = 1; emitting for
  // the whole step would give 8.
  ps->Simulate(0.4f);  // crosses the end: only the 0.1 s inside the cycle emits
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleFixture, RunsWithTheFrameLoopAndPlaysOnActivation) {
  GameObject* o = engine.scene().CreateObject("Exhaust");
  // Inactive while it is set up, so that playing starts at SetActive(true) with these values in
  // place.
  o->SetActive(false);
  auto* fx = o->AddComponent<ParticleSystem>();
  fx->emissionRate = 100;
  fx->startLifetime = 0.25f;
  o->SetActive(true);
  EXPECT_TRUE(fx->isPlaying());
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 120);
  // Steady state: rate x lifetime particles alive.
  EXPECT_NEAR(fx->particleCount(), 25, 2);
  // World-space particles stay where they were born when the object moves.
  const Vec3 before = fx->WorldPosition(fx->particles()[0]);
  o->transform().SetPosition({100, 0, 0});
  EXPECT_EQ(fx->WorldPosition(fx->particles()[0]), before);
}
