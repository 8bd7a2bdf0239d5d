// Wheels: slip averaging and normalisation, temperature, surfaces and their grip, the surface
// lookup, damage tilt, and losing wheels.
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/resources/resources.h"
#include "vehicle/game_settings.h"
#include "vehicle_fixture.h"

using namespace vehicle_testing;
using plat::Vec3;

namespace {

// Drives a real wheel through the vehicle fixture and checks what it stores and what it writes to
// its collider. Many tests skip the physics step and pass hand-made hits to ApplyGroundHit, so
// slip, surface and temperature can be checked report by report; the others settle the car on a
// road and let steps do the work. A GroundDetection usually has to exist before the wheel's first
// report, because a scene without one makes its own and logs a warning. WheelLossTest adds a level
// on top, to see what a wheel's death does to the car, to the level and to the lost wheel's own
// object.
class WheelTest : public VehicleTest {
 protected:
  // The wheel under test is a front one: it steers, but neither the motor nor the hand brake acts
  // on it by default. Tests that need a rear wheel take wheels[2].
  WheelProbe* wheel() { return wheels[0]; }
  // Without a collider the hit names no surface, which suits tests that look only at slip. The
  // fixed point (1, 0, 2) is what HitPoint() is later compared with.
  plat::WheelHit Hit(float forward, float sideways, plat::Collider* on = nullptr) {
    plat::WheelHit h;
    h.point = {1, 0, 2};
    h.forwardSlip = forward;
    h.sidewaysSlip = sideways;
    h.collider = on;
    return h;
  }
  // A static surface with its own record.
  plat::Collider* Surface(const char* name, float stiffness) {
    // The box lies 100 units down, out of the car's way: its collider is meant to be handed to
    // Hit(), not driven on.
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition({0, -100, 0});
    auto* c = o->AddComponent<plat::BoxCollider>();
    auto* entity = o->AddComponent<ObjectGroundEntity>();
    entity->GroundConfig = std::make_shared<GroundConfig>();
    entity->GroundConfig->Caption = name;
    entity->GroundConfig->WheelStiffness = stiffness;
    return c;
  }
  // Call it after BuildCar, since the wheel and its collider must exist. Both whole curves are
  // replaced, stiffness included.
  void Curves(plat::WheelFrictionCurve forward, plat::WheelFrictionCurve sideways) {
    wheel()->WheelPrimitive->SetForwardFriction(forward);
    wheel()->WheelPrimitive->SetSidewaysFriction(sideways);
  }
};

TEST_F(WheelTest, SlipIsARunningAverageOfTheLastTwoReports) {
  Detection();
  BuildCar({0, 50, 0});
  struct Case {
    float forwardIn, sidewaysIn, forward, sideways;
  };
  // Each expected value is half the stored average plus half the size of the new slip. Forward:
  // 0.5, then (0.5 + 1) / 2 = 0.75, (0.75 + 1) / 2 = 0.875 and 0.875 / 2 = 0.4375. The steps build
  // on each other, so their order matters.
  const Case steps[] = {
      {1, 0, 0.5f, 0},
      {1, 0, 0.75f, 0},
      {-1, -2, 0.875f, 1},  // the size of the slip counts, not its sign
      {0, 2, 0.4375f, 1.5f},
  };
  for (const Case& c : steps) {
    wheel()->ApplyGroundHit(true, Hit(c.forwardIn, c.sidewaysIn), kStep);
    EXPECT_FLOAT_EQ(wheel()->CurrentForwardSlip(), c.forward);
    EXPECT_FLOAT_EQ(wheel()->CurrentSidewaysSlip(), c.sideways);
    EXPECT_FLOAT_EQ(wheel()->CurrentMaxSlip(), std::max(c.forward, c.sideways));
  }
  EXPECT_EQ(wheel()->HitPoint(), Vec3(1, 0, 2));
}

TEST_F(WheelTest, SlipNormalizedMeasuresHowFarIntoSlidingTheWheelIs) {
  Detection();
  BuildCar({0, 50, 0});
  // Each curve lists extremum slip and value, asymptote slip and value, then stiffness. Forward
  // sliding thus builds up between 0.4 and 0.8, sideways between 0.2 and 0.5, and the expected
  // numbers below come from those ranges.
  Curves({0.4f, 1, 0.8f, 0.5f, 1}, {0.2f, 1, 0.5f, 0.75f, 1});
  struct Case {
    float forward, sideways, normalized;
    bool forwardSlip, sideSlip;
    const char* what;
  };
  // Forward 0.6 gives (0.6 - 0.4) / 0.4 = 0.5. Sideways is measured from the asymptote in units of
  // the same kind of range: 0.6 gives (0.6 - 0.5) / 0.3 = 0.333 and 0.65 gives 0.5. Forward 1.2
  // would give 2, so the result is capped at 1. The two flags turn true only past the asymptote,
  // which is why forward 0.6 is not yet a slip.
  const Case cases[] = {
      {0.6f, 0.6f, 0.5f, false, true, "nF 0.5, nS 0.333: the larger"},
      {0.3f, 0.4f, 0, false, false, "gripping"},
      {0.3f, 0.65f, 0.5f, false, true, "sideways counts only beyond its asymptote"},
      {1.2f, 0, 1, true, false, "past the forward asymptote"},
  };
  for (const Case& c : cases) {
    // Seeding the average with the value about to be reported makes the case exact: the mean of
    // two equal numbers is that number. It also cuts the link to the case before.
    wheel()->SetSlips(c.forward, c.sideways);
    wheel()->ApplyGroundHit(true, Hit(c.forward, c.sideways), kStep);  // the average stays put
    EXPECT_NEAR(wheel()->SlipNormalized(), c.normalized, 1e-5f) << c.what;
    EXPECT_EQ(wheel()->HasForwardSlip(), c.forwardSlip) << c.what;
    EXPECT_EQ(wheel()->HasSideSlip(), c.sideSlip) << c.what;
  }
}

TEST_F(WheelTest, TemperatureRisesWhileSlidingAndFallsOffTheGround) {
  Detection();
  BuildCar({0, 50, 0});
  Curves({0.4f, 1, 0.8f, 0.5f, 1}, {0.2f, 1, 0.5f, 0.75f, 1});
  wheel()->SetSlips(2, 0);
  // A forward slip of 2 lies far past the 0.8 asymptote, so the wheel counts as fully sliding and
  // heats at the full rate in each of the ten reports.
  for (int i = 0; i < 10; ++i) wheel()->ApplyGroundHit(true, Hit(2, 0), kStep);
  EXPECT_NEAR(wheel()->WheelTemperature(), 10 * kStep * Wheel::TemperatureChangeSpeed, 1e-6f);

  // Leaving the ground: slips and the normalised slip drop at once, the surface becomes the
  // default, and the temperature starts falling.
  auto other = std::make_shared<GroundConfig>();
  // A config other than the default is put in first; otherwise the check for defaultGround could
  // pass without any reset.
  wheel()->SetCurrentGroundConfig(other);
  wheel()->SetTemperature(0.5f);
  wheel()->ApplyGroundHit(false, plat::WheelHit{}, kStep);
  // Averaging with zero would leave (2 + 0) / 2 = 1 here, so an exact zero shows that losing the
  // ground bypasses the average.
  EXPECT_EQ(wheel()->CurrentForwardSlip(), 0.0f);
  EXPECT_EQ(wheel()->CurrentSidewaysSlip(), 0.0f);
  EXPECT_EQ(wheel()->SlipNormalized(), 0.0f);
  EXPECT_EQ(wheel()->CurrentGroundConfig(), defaultGround);
  EXPECT_NEAR(wheel()->WheelTemperature(), 0.5f - kStep * 0.1f, 1e-6f);
  // It lands exactly on the target instead of passing it.
  wheel()->SetTemperature(0.001f);
  // The start value of 0.001 has to be smaller than one step's drop, kStep * 0.1, for a single
  // report to reach zero.
  wheel()->ApplyGroundHit(false, plat::WheelHit{}, kStep);
  EXPECT_EQ(wheel()->WheelTemperature(), 0.0f);
}

TEST_F(WheelTest, SurfaceGripIsWrittenOnlyWhenTheSurfaceChanges) {
  Detection();
  BuildCar({0, 50, 0});
  plat::Collider* grass = Surface("Grass", 0.6f);
  plat::Collider* asphalt = Surface("Asphalt", 1.0f);
  plat::WheelCollider* primitive = wheel()->WheelPrimitive.get();
  // Copied by value before the first hit, so it still holds the curve as built once the surface
  // has changed the collider's.
  const plat::WheelFrictionCurve authored = primitive->forwardFriction();

  wheel()->ApplyGroundHit(true, Hit(0, 0, grass), kStep);
  EXPECT_EQ(wheel()->CurrentGroundConfig()->Caption, "Grass");
  EXPECT_FLOAT_EQ(primitive->forwardFriction().stiffness, 0.6f);
  EXPECT_FLOAT_EQ(primitive->sidewaysFriction().stiffness, 0.6f);
  EXPECT_FLOAT_EQ(primitive->forwardFriction().extremumSlip, authored.extremumSlip) << "only the stiffness";

  // Rolling on over the same surface does not rewrite the curves.
  plat::WheelFrictionCurve touched = primitive->forwardFriction();
  // 0.9 belongs to neither surface. If it survives the next grass report, the wheel did not write
  // the curve again.
  touched.stiffness = 0.9f;
  primitive->SetForwardFriction(touched);
  wheel()->ApplyGroundHit(true, Hit(0, 0, grass), kStep);
  EXPECT_FLOAT_EQ(primitive->forwardFriction().stiffness, 0.9f);

  wheel()->ApplyGroundHit(true, Hit(0, 0, asphalt), kStep);
  EXPECT_FLOAT_EQ(primitive->forwardFriction().stiffness, 1.0f);
  EXPECT_FLOAT_EQ(primitive->sidewaysFriction().stiffness, 1.0f);

  // A surface without a record leaves the curves as they are.
  grass->gameObject()->GetComponent<ObjectGroundEntity>()->GroundConfig.reset();
  wheel()->ApplyGroundHit(true, Hit(0, 0, grass), kStep);
  // The ground entity is still on the object; only its config is gone. The wheel takes over the
  // null config, and the 1.0 left by the asphalt stays in the curve.
  EXPECT_EQ(wheel()->CurrentGroundConfig(), nullptr);
  EXPECT_FLOAT_EQ(primitive->forwardFriction().stiffness, 1.0f);
}

TEST_F(WheelTest, RollingOntoARecordedRoadPicksItsRecord) {
  Detection();
  GameObject* road = Road();
  auto* entity = road->AddComponent<ObjectGroundEntity>();
  // The record is filled in before the car is built and settled, so the wheels meet it on their
  // first contact. Here the hits come from the simulation, not from Hit().
  entity->GroundConfig = std::make_shared<GroundConfig>();
  entity->GroundConfig->WheelStiffness = 0.7f;
  BuildCar();
  Settle();
  for (WheelProbe* w : wheels) {
    EXPECT_EQ(w->CurrentGroundConfig(), entity->GroundConfig);
    EXPECT_FLOAT_EQ(w->WheelPrimitive->forwardFriction().stiffness, 0.7f);
  }
}

TEST_F(WheelTest, GroundEntityLookupIsCachedAndRemembersObjectsWithoutOne) {
  GroundDetection* detection = Detection();
  GameObject* bare = engine.scene().CreateObject("Bare");
  EXPECT_EQ(GroundDetection::GetGroundEntity(bare), nullptr);
  // The failed lookup must leave an entry of its own, as a missing key would send the next call
  // back to the object's components.
  ASSERT_EQ(detection->GroundsDictionary.count(bare), 1u);
  // An entity added later is not looked up again: the miss was remembered.
  bare->AddComponent<ObjectGroundEntity>();
  EXPECT_EQ(GroundDetection::GetGroundEntity(bare), nullptr);

  GameObject* marked = engine.scene().CreateObject("Marked");
  auto* entity = marked->AddComponent<ObjectGroundEntity>();
  EXPECT_EQ(GroundDetection::GetGroundEntity(marked), entity);
  EXPECT_EQ(GroundDetection::GetGroundEntity(marked), entity);
  // Two objects, two entries: one for the remembered miss and one for the entity that was asked
  // for twice.
  EXPECT_EQ(detection->GroundsDictionary.size(), 2u);
}

TEST_F(WheelTest, SecondDetectionRemovesItselfAndTheFirstStays) {
  GroundDetection* first = Detection();
  GameObject* o = engine.scene().CreateObject("Another");
  o->AddComponent<GroundDetection>();
  // The extra component is gone only after a step has run, so the checks have to wait for it.
  Steps(1);
  EXPECT_EQ(GroundDetection::Instance(), first);
  EXPECT_EQ(o->GetComponent<GroundDetection>(), nullptr);
}

TEST_F(WheelTest, SceneWithoutDetectionCreatesItFromTheSettingsTemplate) {
  // The content directory is global state, so it is kept here and put back at the end for the
  // tests that follow.
  const std::string contentDir = plat::Resources::ContentDir();
  plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
  B::Reset();
  Road();
  BuildCar();
  // Building the car must not create the detection yet. It appears while the car settles, when the
  // wheels first need a surface.
  ASSERT_EQ(GroundDetection::Instance(), nullptr);
  Settle();
  EXPECT_TRUE(LogHas("Scene without GroundDetection"));
  ASSERT_NE(GroundDetection::Instance(), nullptr);
  EXPECT_EQ(wheel()->CurrentGroundConfig(), GroundDetection::Instance()->DefaultGroundConfig);
  EXPECT_NE(wheel()->CurrentGroundConfig(), nullptr) << "the template names a default surface";
  plat::Resources::SetContentDir(contentDir);
  B::Reset();
}

TEST_F(WheelTest, WithoutTheTemplateABareDetectionIsMadeOnce) {
  const std::string contentDir = plat::Resources::ContentDir();
  plat::Resources::SetContentDir(::testing::TempDir() + "/no_content_here");
  // Changing the directory is not enough: a template loaded by an earlier test could still come
  // from the cache. The cache is cleared again at the end, so that nothing from this empty
  // directory lingers.
  plat::Resources::ClearCache();
  B::Reset();
  Road();
  BuildCar();
  // Read before settling, so the later comparison shows that contact without a default surface
  // leaves the stiffness alone.
  const float authored = wheel()->WheelPrimitive->forwardFriction().stiffness;
  Settle();
  ASSERT_NE(GroundDetection::Instance(), nullptr);
  EXPECT_EQ(GroundDetection::Instance()->DefaultGroundConfig, nullptr);
  EXPECT_EQ(wheel()->CurrentGroundConfig(), nullptr);
  EXPECT_FLOAT_EQ(wheel()->WheelPrimitive->forwardFriction().stiffness, authored);
  int warnings = 0;
  // Each comparison adds 0 or 1, so this counts the entries whose whole text matches. LogHas could
  // not tell one warning from many.
  for (const plat::LogEntry& e : plat::Log::Entries()) warnings += e.message == "Scene without GroundDetection";
  EXPECT_EQ(warnings, 1) << "asked once, not on every step";
  plat::Resources::SetContentDir(contentDir);
  plat::Resources::ClearCache();
  B::Reset();
}

TEST_F(WheelTest, WheelWithoutVehicleRemovesItself) {
  GameObject* loose = engine.scene().CreateObject("Loose");
  loose->AddComponent<plat::WheelCollider>();
  loose->AddComponent<Wheel>();
  Steps(1);
  EXPECT_TRUE(LogHas("[Wheel] Parents without CarController"));
  EXPECT_EQ(loose->GetComponent<Wheel>(), nullptr);
}

TEST_F(WheelTest, CreationSetsUpSubstepsViewChildrenAndSteering) {
  Detection();
  BuildCar({0, 50, 0});
  // The two speeds lie on either side of the threshold where the collider changes its substep
  // count: 13 below it, 8 above.
  EXPECT_EQ(wheel()->WheelPrimitive->substepsFor(39), 13);
  EXPECT_EQ(wheel()->WheelPrimitive->substepsFor(41), 8);
  ASSERT_EQ(wheel()->ViewChilds().size(), 2u);
  EXPECT_EQ(wheel()->ViewChilds()[0]->name(), "Rim");
  EXPECT_EQ(wheel()->Vehicle(), controller);
  EXPECT_TRUE(wheels[0]->IsSteeringWheel());
  EXPECT_FALSE(wheels[2]->IsSteeringWheel());
  EXPECT_FLOAT_EQ(wheel()->InitHealth(), 100.0f);
  EXPECT_FLOAT_EQ(wheel()->Radius(), 0.35f);
}

TEST_F(WheelTest, OwnSettersFollowTheWheelsFlags) {
  Detection();
  BuildCar({0, 50, 0});
  WheelProbe* front = wheels[0];
  WheelProbe* rear = wheels[2];
  front->SetMotorTorque(100);
  EXPECT_EQ(front->WheelPrimitive->motorTorque(), 0.0f) << "not a drive wheel";
  // The second argument overrides the drive wheel check that made the call above do nothing.
  front->SetMotorTorque(100, true);
  EXPECT_EQ(front->WheelPrimitive->motorTorque(), 100.0f);
  rear->SetSteerAngle(20);
  EXPECT_EQ(rear->WheelPrimitive->steerAngle(), 0.0f);
  front->SteerPercent = -0.5f;
  front->SetSteerAngle(20);
  // The steer angle is scaled by the wheel's own percentage: 20 * -0.5 = -10. A negative
  // percentage turns the wheel against the input.
  EXPECT_FLOAT_EQ(front->WheelPrimitive->steerAngle(), -10.0f);
  front->SetHandBrake(true);
  EXPECT_EQ(front->WheelPrimitive->brakeTorque(), 0.0f);
  rear->SetHandBrake(true);
  EXPECT_EQ(rear->WheelPrimitive->brakeTorque(), 800.0f);
  rear->SetBrakeTorque(0.25f);
  // The argument is a fraction of the wheel's full brake torque: 0.25 * 800 = 200. It replaces the
  // 800 the hand brake had just set instead of adding to it.
  EXPECT_EQ(rear->WheelPrimitive->brakeTorque(), 200.0f);
}

TEST_F(WheelTest, VisibleWheelViewFollowsTheSimulatedPose) {
  GameObject* cam = CarOnRoadInView();
  // The support is a child of the wheel's object and not of the view, so it can follow the
  // steering without spinning along.
  GameObject* support = engine.scene().CreateObject("Caliper", wheels[0]->gameObject());
  wheels[0]->BrakeSupport = plat::Ref<GameObject>(support);
  driver.horizontal = 1;
  Steps(60);
  Vec3 p;
  plat::Quat q;
  wheel()->WheelPrimitive->GetWorldPose(p, q);
  Steps(1);  // the frame's update places the view after the step
  wheel()->WheelPrimitive->GetWorldPose(p, q);
  EXPECT_LT(glm::distance(wheel()->WheelView->transform().position(), p), 1e-3f);
  EXPECT_LT(glm::distance(wheel()->Position(), p), 1e-3f);
  const float steer = wheel()->WheelPrimitive->steerAngle();
  EXPECT_GT(steer, 1.0f);
  // The support's yaw alone has to match the steering angle.
  EXPECT_NEAR(support->transform().localEulerAngles().y, steer, 1e-2f);

  // Off screen the view is left where it was on the wheel while the wheel turns on.
  cam->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  driver.horizontal = -1;
  Steps(30);
  // Taken only after the camera has turned away and 30 steps have passed, so a last update from
  // when the wheel was visible cannot upset the comparison. Steering the other way afterwards
  // gives the view something to miss, and exact equality shows it was not touched.
  const plat::Quat parked = wheel()->WheelView->transform().localRotation();
  driver.horizontal = 1;
  Steps(20);
  EXPECT_EQ(wheel()->WheelView->transform().localRotation(), parked);
  EXPECT_GT(wheel()->WheelPrimitive->steerAngle(), 1.0f) << "the wheel itself did turn";
}

// The drawn wheel turns no further than its limit, so it stays under the car's arch; the wheel
// itself steers on.
TEST_F(WheelTest, TheDrawnWheelTurnsNoFurtherThanItsLimit) {
  CarOnRoadInView();
  wheel()->MaxDrawnSteerAngle = 4;
  driver.horizontal = 1;
  Steps(60);
  const float steer = wheel()->WheelPrimitive->steerAngle();
  // The steering must be well past the 4 degree limit, or the drawn and the simulated angle would
  // be too close to tell apart.
  ASSERT_GT(steer, 8.0f);
  // The axle's turn against the mount's: spinning leaves the axle where it is.
  auto turned = [&](const plat::Quat& q) {
    const Vec3 axle = q * Vec3(1, 0, 0), mount = wheel()->WheelPrimitive->transform().right();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(axle, mount), -1.0f, 1.0f)));
  };
  EXPECT_NEAR(turned(wheel()->WheelView->transform().rotation()), 4.0f, 0.1f);
  // Rotation() reports the simulated wheel, so the drawing limit must not show up in it.
  EXPECT_NEAR(turned(wheel()->Rotation()), steer, 0.1f);
  wheel()->MaxDrawnSteerAngle = 0;  // no limit: drawn as steered
  Steps(1);
  EXPECT_NEAR(turned(wheel()->WheelView->transform().rotation()), wheel()->WheelPrimitive->steerAngle(), 0.1f);
}

TEST_F(WheelTest, EveryHitAddsTiltToTheViewChildren) {
  Detection();
  BuildCar({0, 50, 0});
  // The tilt grows with the share of initial health lost, at 5 degrees for the whole: 50 of 100
  // gives 2.5. The hit of 10 below adds 0.5 to reach 3.0, so tilt accumulates and is not set anew.
  wheel()->SetDamage(50);  // half the initial health
  for (const auto& child : wheel()->ViewChilds()) {
    EXPECT_NEAR(child->transform().localEulerAngles().y, 2.5f, 1e-3f);
  }
  wheel()->SetDamage(10);
  for (const auto& child : wheel()->ViewChilds()) {
    EXPECT_NEAR(child->transform().localEulerAngles().y, 3.0f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(wheel()->Health, 40.0f);
}

// Adds a current level to the wheel tests. Each test calls SetUpLevel() itself as its first step,
// and the car is already settled on the road when it returns.
class WheelLossTest : public WheelTest {
 protected:
  void SetUpLevel() {
    // The flow managers sit on an inactive object: only their slots and the level's flags
    // take part.
    GameObject* managers = engine.scene().CreateObject("Managers");
    // Switched off before M_Level and M_Game are added, so neither is ever added to an active
    // object.
    managers->SetActive(false);
    levelObject = engine.scene().CreateObject("Level");
    level = levelObject->AddComponent<Level>();
    auto* levels = managers->AddComponent<M_Level>();
    levels->CurrentLevel = plat::Ref<Level>(level);
    M_Level::II = plat::Ref<M_Level>(levels);
    M_Game::II = plat::Ref<M_Game>(managers->AddComponent<M_Game>());
    Detection();
    Road();
    BuildCar();
    Settle();
  }
  // These references are reached through their classes and not through the fixture, so they are
  // emptied here to keep one test's level out of the next.
  void TearDown() override {
    M_Level::II.reset();
    M_Game::II.reset();
  }
  // Both pointers are null until SetUpLevel() runs. The scene owns what they point to.
  GameObject* levelObject = nullptr;
  Level* level = nullptr;
};

TEST_F(WheelLossTest, TheThirdLostWheelFailsTheLevel) {
  SetUpLevel();
  // The level tolerates two lost wheels; the third fails it and the fourth leaves it failed.
  const bool failedAfter[4] = {false, false, true, true};
  for (int i = 0; i < 4; ++i) {
    int deaths = 0;
    wheels[i]->OnDeathAction.Add([&] { ++deaths; });
    // Far more than the wheel's 100 health, so one hit kills it, and the death action must fire
    // exactly once.
    wheels[i]->SetDamage(1000);
    EXPECT_EQ(deaths, 1) << i;
    EXPECT_EQ(level->IsLevelFail, failedAfter[i]) << "after losing wheel " << i + 1;
  }
}

TEST_F(WheelLossTest, TrailerWheelsNeverFailTheLevel) {
  SetUpLevel();
  for (WheelProbe* w : wheels) {
    // The flag has to be set before Kill(), because the death itself decides whether the loss
    // counts. Four deaths would otherwise be more than enough to fail the level.
    w->IsTrailWheel = true;
    w->Kill();
  }
  EXPECT_FALSE(level->IsLevelFail);
}

TEST_F(WheelLossTest, DeadWheelFallsOffAsALooseBody) {
  SetUpLevel();
  GameObject* tyre = wheels[3]->WheelView->FindChild("Tyre");
  auto* tyreCollider = tyre->AddComponent<plat::MeshCollider>();
  // Starts disabled, so that finding it enabled later shows the death switched it on to give the
  // loose wheel a shape.
  tyreCollider->SetEnabled(false);
  // An unusual mass shows that the new body takes its mass from the wheel collider and not from a
  // default.
  wheels[3]->WheelPrimitive->mass = 33;
  // Non-zero slips make the later zero meaningful: the death has to clear them.
  wheels[3]->SetSlips(1, 1);
  wheels[3]->Kill();

  GameObject* lost = wheels[3]->gameObject();
  EXPECT_EQ(lost->parent(), levelObject);
  EXPECT_FALSE(wheels[3]->enabled());
  EXPECT_FALSE(wheels[3]->WheelPrimitive->enabled());
  EXPECT_TRUE(tyreCollider->enabled());
  auto* loose = lost->GetComponent<plat::Rigidbody>();
  ASSERT_NE(loose, nullptr);
  EXPECT_FLOAT_EQ(loose->mass(), 33.0f);
  EXPECT_EQ(wheels[3]->CurrentForwardSlip(), 0.0f);
  EXPECT_FALSE(wheels[3]->IsGrounded());
  // The holder started with four wheels, and the dead one has moved under the level object.
  EXPECT_EQ(wheelHolder->children().size(), 3u);

  // The car drives on without it: the drivetrain skips the dead wheel in its rpm mean.
  const float before = lost->transform().position().y;
  const float gapBefore = glm::distance(lost->transform().position(), car->transform().position());
  driver.accel = 1;
  Steps(100);
  // The lost wheel may roll or drop, but must not be thrown upwards by more than half a unit.
  EXPECT_LT(lost->transform().position().y, before + 0.5f);
  EXPECT_GT(glm::distance(lost->transform().position(), car->transform().position()), gapBefore + 1.0f)
      << "the car leaves it behind";
  EXPECT_TRUE(controller->VehicleIsGrounded());
  // This reaches wheels[3] a second time, so killing a dead wheel again has to be harmless. With
  // no live wheel left, the car no longer counts as grounded.
  for (WheelProbe* w : wheels) w->Kill();
  EXPECT_FALSE(controller->VehicleIsGrounded());
}

// A retry clears M_Level's level before the old one is destroyed: a wheel lost in between
// stays in the old level and goes with it, instead of lying at the scene's root for good.
TEST_F(WheelLossTest, AWheelLostWhileItsLevelIsTornDownGoesWithThatLevel) {
  SetUpLevel();
  // With CurrentLevel emptied on the next line, the car's place under the level object is what
  // still ties the wheel to its level.
  car->transform().SetParent(&levelObject->transform(), true);
  M_Level::II->CurrentLevel.reset();
  wheels[0]->Kill();

  GameObject* lost = wheels[0]->gameObject();
  EXPECT_EQ(lost->parent(), levelObject);
  // A raw pointer could not show that the object is gone; this reference reads as null once it has
  // been destroyed.
  plat::Ref<GameObject> lostRef(lost);
  engine.scene().Destroy(levelObject);
  Steps(1);
  EXPECT_EQ(lostRef.get(), nullptr);
}

}  // namespace
