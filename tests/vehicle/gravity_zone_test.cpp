// Gravity zones: the forces a zone puts on the level's car in one physics step (pressed onto the
// ground, pushed on while the screen is held, pulled to the zone's centre line, drawn towards the
// end road), read back as the change of the car's velocity over that step.
#include <gtest/gtest.h>

#include "flow/m_level.h"
#include "flow/pieces/level_registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/car_controller.h"
#include "vehicle/force_zones.h"

namespace {
using plat::Vec3;

constexpr float kMass = 1200;
constexpr float kSpeed = 10;

class GravityZone : public ::testing::Test {
 protected:
  GravityZone() {
    plat::Time::Reset();
    plat::Scene& scene = engine.scene();
    level = scene.CreateObject("M_Level")->AddComponent<M_Level>();
    level->IsWorkingCreateLevel = true;
    // The ground the zone's ray stands on: a slab whose top is at height 0.
    plat::GameObject* ground = scene.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<plat::BoxCollider>()->size = {200, 1, 200};

    car = scene.CreateObject("Car");
    car->transform().SetPosition({0, 1, 0});
    body = car->AddComponent<plat::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(kMass);
    controller = car->AddComponent<CarController>();
    controller->SetEnabled(false);  // no drivetrain: only the zone pushes
    controller->COM = scene.CreateObject("COM", car);
    check = car->AddComponent<ExtraGravityCheck>();
    check->COMLayerMask = 1 << 0;
    level->CurrentCar = car;

    zone = scene.CreateObject("Zone");
    zone->SetTag(ExtraGravityBox::kTag);
    zoneCollider = zone->AddComponent<plat::BoxCollider>();
    zoneCollider->SetTrigger(true);
    // The end road lies straight along the car's road, far ahead.
    LevelRegistry::I().CurrentEndRoadTarget = {0, 0, 1000};
    Frame();
    body->SetVelocity({0, 0, kSpeed});
  }
  ~GravityZone() override { LevelRegistry::I().CurrentEndRoadTarget = Vec3(0); }

  void Frame() { engine.Frame(plat::Time::fixedDeltaTime()); }
  // The velocity change over one physics step after one step of the zone's forces.
  Vec3 Kick(int fingers) {
    const Vec3 before = body->velocity();
    check->Step(zone->transform(), dt(), fingers);
    Frame();
    return body->velocity() - before;
  }
  static float dt() { return plat::Time::fixedDeltaTime(); }

  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  M_Level* level = nullptr;
  plat::GameObject* car = nullptr;
  plat::Rigidbody* body = nullptr;
  CarController* controller = nullptr;
  ExtraGravityCheck* check = nullptr;
  plat::GameObject* zone = nullptr;
  plat::BoxCollider* zoneCollider = nullptr;
};

TEST_F(GravityZone, HoldingRampsTheEndRoadPullUpInHalfASecondAndLiftingDropsIt) {
  const int steps = int(0.5f / dt() + 0.5f);
  for (int i = 0; i < steps; ++i) check->Step(zone->transform(), dt(), 1);
  EXPECT_NEAR(check->forceK, 0.5f, 1e-4f);
  for (int i = 0; i < 100; ++i) check->Step(zone->transform(), dt(), 2);
  EXPECT_FLOAT_EQ(check->forceK, 1) << "it stops at 1";
  check->Step(zone->transform(), dt(), 0);
  EXPECT_FLOAT_EQ(check->forceK, 0);
}

TEST_F(GravityZone, WithNoFingerTheCarIsOnlyPressedOntoTheGroundByItsSpeed) {
  const Vec3 kick = Kick(0);
  // -25 x |v| x m x dt, through a mass of m over one step.
  EXPECT_NEAR(kick.y, -25 * kSpeed * dt() * dt(), 1e-4f);
  EXPECT_NEAR(kick.x, 0, 1e-6f);
  EXPECT_NEAR(kick.z, 0, 1e-6f) << "no push and no pull to the end road without a finger";
}

TEST_F(GravityZone, TheForwardPushWeakensWithEveryCountedHit) {
  // The end road off to the side, so its pull does not add to the push along the car's way.
  LevelRegistry::I().CurrentEndRoadTarget = {1000, 1, 0};
  struct Case {
    int damageCount;
    float push;  // along the velocity, 35 x m x dt / DamageCount through m over one step
  };
  for (const Case c : {Case{1, 35}, Case{4, 35.0f / 4}}) {
    controller->DamageCount = c.damageCount;
    check->forceK = 0;
    body->SetVelocity({0, 0, kSpeed});
    EXPECT_NEAR(Kick(1).z, c.push * dt() * dt(), 1e-5f) << "DamageCount " << c.damageCount;
  }
}

TEST_F(GravityZone, TheCarIsPulledToTheZonesCentreLineInTheZonesOwnFrame) {
  struct Case {
    float yaw;       // of the zone
    Vec3 carAt;      // the car's position
    Vec3 expected;   // the pull, as a velocity change over one step / (dt x dt)
  };
  // Half a unit right of the line: -10000 x 0.5 along the zone's right. A zone turned by 90
  // degrees has its right along -z: a car half a unit off its line towards -z is pulled back
  // along +z.
  for (const Case c : {Case{0, {0.5f, 1, 0}, {-5000, 0, 0}}, Case{0, {-0.2f, 1, 0}, {2000, 0, 0}},
                       Case{90, {0, 1, -0.5f}, {0, 0, 5000}}}) {
    zone->transform().SetRotation(glm::angleAxis(glm::radians(c.yaw), Vec3(0, 1, 0)));
    body->SetPosition(c.carAt);
    body->SetVelocity(Vec3(0));
    Frame();
    const Vec3 kick = Kick(0) / (dt() * dt());
    EXPECT_NEAR(kick.x, c.expected.x, 1) << "yaw " << c.yaw;
    EXPECT_NEAR(kick.z, c.expected.z, 1) << "yaw " << c.yaw;
  }
}

TEST_F(GravityZone, HeldOnTheEndRoadPullGrowsWithTheRamp) {
  // The end road straight ahead: while held, push and pull both act along the way.
  check->forceK = 0.5f - dt();  // this step takes it to 0.5
  controller->DamageCount = 1;
  const Vec3 kick = Kick(1) / (dt() * dt());
  EXPECT_NEAR(kick.z, 35 + kSpeed * 2 * 0.5f, 0.05f);
}

TEST_F(GravityZone, WithoutGroundUnderTheCarNothingIsApplied) {
  check->COMLayerMask = 1 << 7;  // a layer the ground is not on
  check->forceK = 0.3f;
  const Vec3 kick = Kick(1);
  EXPECT_EQ(kick, Vec3(0));
  EXPECT_FLOAT_EQ(check->forceK, 0.3f) << "the ramp waits for ground too";
}

TEST_F(GravityZone, OnlyAZoneTaggedExtraGravityActsAndADisabledCheckStillHearsIt) {
  EXPECT_FALSE(check->enabled()) << "the check switches itself off";
  plat::GameObject* other = engine.scene().CreateObject("Kerb");
  auto* kerb = other->AddComponent<plat::BoxCollider>();
  Vec3 before = body->velocity();
  check->OnTriggerStay(*kerb);
  Frame();
  EXPECT_EQ(body->velocity(), before);
  before = body->velocity();
  check->OnTriggerStay(*zoneCollider);
  Frame();
  EXPECT_LT(body->velocity().y - before.y, -1e-3f) << "the zone pressed the car down";
}

TEST(GravityZoneBox, HidesItsMeshAndKeepsItsTrigger) {
  plat::Engine engine;
  plat::GameObject* o = engine.scene().CreateObject("Zone");
  auto* renderer = o->AddComponent<plat::MeshRenderer>();
  auto* trigger = o->AddComponent<plat::BoxCollider>();
  trigger->SetTrigger(true);
  o->AddComponent<ExtraGravityBox>();
  engine.Frame(0.02f);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_TRUE(trigger->enabled());
}

}  // namespace
