#include "car_fixture.h"

namespace plat::testing {
namespace {

constexpr float kG = 9.81f;

TEST(WheelFrictionCurveTest, PiecesMeetTheirPointsWithFlatEnds) {
  WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 1.0f);  // symmetric
  // Zero slope at the extremum and at the asymptote.
  const float e = 1e-3f;
  EXPECT_NEAR((c.Evaluate(0.4f + e) - c.Evaluate(0.4f - e)) / (2 * e), 0.0f, 0.01f);
  EXPECT_NEAR((c.Evaluate(0.8f - e) - c.Evaluate(0.8f)) / e, 0.0f, 0.01f);
  // Rising before the extremum, falling between it and the asymptote.
  for (float s = 0.02f; s < 0.4f; s += 0.02f) EXPECT_LT(c.Evaluate(s - 0.01f), c.Evaluate(s));
  for (float s = 0.42f; s < 0.8f; s += 0.02f) EXPECT_GT(c.Evaluate(s - 0.01f), c.Evaluate(s));
  // The midpoint of the falling Hermite piece is halfway between the two values.
  EXPECT_NEAR(c.Evaluate(0.6f), 0.75f, 1e-5f);
  // Stiffness scales both values.
  WheelFrictionCurve soft = c;
  soft.stiffness = 0.6f;
  EXPECT_FLOAT_EQ(soft.Evaluate(0.4f), 0.6f);
  EXPECT_FLOAT_EQ(soft.Evaluate(2.0f), 0.3f);
}

// The tyre solver steps along the rising piece with its slope: value and slope must be the curve's.
TEST(WheelFrictionCurveTest, RisingPieceValueAndSlopeMatchTheCurve) {
  WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.5f};
  const float e = 1e-3f;
  for (float s = 0.0f; s <= 0.4f; s += 0.05f) {
    float slope = 0;
    EXPECT_NEAR(c.EvaluateRising(s, slope), c.Evaluate(s), 1e-6f) << s;
    float lo = std::max(0.0f, s - e), hi = std::min(0.4f, s + e);
    EXPECT_NEAR(slope, (c.Evaluate(hi) - c.Evaluate(lo)) / (hi - lo), 0.02f) << s;
  }
  float slope = 0;
  c.EvaluateRising(0, slope);
  EXPECT_NEAR(slope, c.InitialSlope(), 1e-4f);
}

using WheelTest = CarTest;

TEST_F(WheelTest, CarSettlesOnItsSuspension) {
  BuildCar();
  Steps(150);
  EXPECT_EQ(Grounded(), 4);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.01f);
  float total = 0;
  for (WheelCollider* w : wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    total += hit.force;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(hit.collider, road->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.forwardSlip, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 1e-3f);
    // The visible wheel stands on the road.
    Vec3 pos;
    Quat rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, kRadius, 2e-3f);
  }
  EXPECT_NEAR(total, kMass * kG, kMass * kG * 0.01f);
  // Spring about the target: compression = 0.5 * travel + load / spring.
  float expectedCompression = 0.15f + kMass * kG / 4 / 35000.0f;
  EXPECT_NEAR(car->transform().position().y, kRadius + 0.3f - expectedCompression, 0.01f);
  EXPECT_TRUE(Upright());
  EXPECT_NEAR(car->transform().position().z, 0.0f, 1e-3f);  // no creeping
}

TEST_F(WheelTest, MotorTorqueAcceleratesAndBrakeTorqueStops) {
  BuildCar();
  Steps(100);
  Motor(800);
  Steps(150);  // 3 s
  // 2 x 800 N*m at 0.35 m is 4571 N; a little goes into spinning the wheels up.
  float v = speed();
  EXPECT_NEAR(v, 3.0f * 4571.0f / kMass, 1.5f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.1f);
  EXPECT_GT(wheels[2]->rpm(), 0.9f * v / kRadius * 9.549f);
  EXPECT_TRUE(Upright());
  Motor(0);
  Brake(2000);
  Steps(150);
  EXPECT_NEAR(speed(), 0.0f, 0.01f);
  EXPECT_EQ(wheels[2]->rpm(), 0.0f);
  float z = car->transform().position().z;
  Steps(100);  // held by the brakes
  EXPECT_NEAR(car->transform().position().z, z, 0.01f);
}

// Sliding on locked wheels: every tyre gives the curve's asymptote value times its load, so the
// car slows at asymptoteValue * stiffness * g. Changing the stiffness changes that at once.
class LockedSlideTest : public CarTest, public ::testing::WithParamInterface<float> {};

TEST_P(LockedSlideTest, DecelerationFollowsTheCurveAndItsStiffness) {
  const float stiffness = GetParam();
  BuildCar();
  Steps(100);
  body->SetVelocity({0, 0, 20});
  for (WheelCollider* w : wheels) {
    WheelFrictionCurve c = w->forwardFriction();
    c.stiffness = stiffness;
    w->SetForwardFriction(c);
  }
  Brake(1e5f);
  Steps(5);
  float v0 = speed();
  Steps(25);
  float decel = (v0 - speed()) / 0.5f;
  EXPECT_NEAR(decel, 0.5f * stiffness * kG, 0.05f * kG);
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_NEAR(hit.forwardSlip, -speed(), 0.1f);  // locked: the road passes at the car's speed
  EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Stiffness, LockedSlideTest, ::testing::Values(1.0f, 0.6f, 0.3f));

TEST_F(WheelTest, SidewaysSlideFollowsTheSidewaysCurve) {
  BuildCar();
  Steps(100);
  body->SetVelocity({8, 0, 0});  // sliding to its right
  Steps(3);
  float v0 = body->velocity().x;
  Steps(10);
  float decel = (v0 - body->velocity().x) / 0.2f;
  EXPECT_NEAR(decel, 0.75f * kG, 0.08f * kG);  // the sideways asymptote value
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_NEAR(hit.sidewaysSlip, body->velocity().x, 0.2f);
  EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
  Steps(100);
  EXPECT_NEAR(body->velocity().x, 0.0f, 0.05f);  // gripping again, and no creeping after
  EXPECT_TRUE(Upright());
}

TEST_F(WheelTest, StandstillToSixtyStaysStable) {
  BuildCar();
  Steps(50);
  Motor(2000, false);
  float top = 0;
  for (int i = 0; i < 750 && top < 60; ++i) {
    Steps(1);
    top = std::max(top, speed());
    ASSERT_TRUE(Upright()) << "at " << speed();
    ASSERT_LT(std::abs(body->velocity().y), 1.0f) << "at " << speed();
    ASSERT_EQ(Grounded(), 4) << "at " << speed();
  }
  EXPECT_GE(top, 60.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.5f);
}

TEST_F(WheelTest, SteeringTurnsTheCarWithoutRollingIt) {
  BuildCar();
  Steps(50);
  body->SetVelocity({0, 0, 15});
  for (WheelCollider* w : wheels) w->SetMotorTorque(0);
  Steer(15);  // positive: to the right
  float yawRate = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    ASSERT_TRUE(Upright());
    yawRate = body->angularVelocity().y;
  }
  EXPECT_GT(yawRate, 0.3f);  // turning towards +x
  EXPECT_GT(car->transform().position().x, 2.0f);
  Vec3 pos;
  Quat rot;
  wheels[0]->GetWorldPose(pos, rot);
  Vec3 wheelForward = rot * axis::Forward;
  Vec3 carForward = car->transform().forward();
  float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(wheelForward.x, 0, wheelForward.z)),
                                                          glm::normalize(Vec3(carForward.x, 0, carForward.z))),
                                                 -1.0f, 1.0f)));
  // The pose includes the spin too; flatten it away by comparing the axles instead.
  Vec3 axle = rot * axis::Right;
  Vec3 carRight = car->transform().right();
  float steer = glm::degrees(std::acos(std::clamp(glm::dot(axle, carRight), -1.0f, 1.0f)));
  EXPECT_NEAR(steer, 15.0f, 0.5f);
  (void)angle;
}

TEST_F(WheelTest, DrivesOverAKerb) {
  BuildCar();
  GameObject* kerb = engine.scene().CreateObject("Kerb");
  kerb->transform().SetPosition({0, 0.06f, 20});
  kerb->AddComponent<BoxCollider>()->size = {10, 0.12f, 0.5f};
  Steps(50);
  body->SetVelocity({0, 0, 12});
  Motor(300);
  float maxUp = 0;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    ASSERT_TRUE(car->transform().up().y > 0.8f);
    maxUp = std::max(maxUp, body->velocity().y);
  }
  EXPECT_GT(car->transform().position().z, 30.0f);
  EXPECT_GT(maxUp, 0.1f);  // it felt the kerb
  EXPECT_LT(maxUp, 3.0f);  // and was not thrown
  EXPECT_TRUE(Upright());
}

TEST_F(WheelTest, DrivesOnATriangleMeshRoad) {
  BuildCar();
  road->GetComponent<BoxCollider>()->SetEnabled(false);
  GameObject* meshRoad = engine.scene().CreateObject("MeshRoad");
  CollisionMesh m;
  m.positions = {{-20, 0, -50}, {20, 0, -50}, {20, 0, 500}, {-20, 0, 500}};
  m.indices = {0, 2, 1, 0, 3, 2};
  meshRoad->AddComponent<MeshCollider>()->SetMesh(m);
  Steps(100);
  EXPECT_EQ(Grounded(), 4);
  float expectedCompression = 0.15f + kMass * kG / 4 / 35000.0f;
  EXPECT_NEAR(car->transform().position().y, kRadius + 0.3f - expectedCompression, 0.01f);
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_EQ(hit.gameObject(), meshRoad);
  Motor(800);
  Steps(100);
  EXPECT_GT(speed(), 4.0f);
  EXPECT_TRUE(Upright());
}

class WheelOnPlankTest : public CarTest {
 protected:
  // A heavy free plank under the car, floating without gravity, after the car has landed on it.
  GameObject* CarOnFloatingPlank() {
    BuildCar({0, 2.0f, 0});
    GameObject* plank = Box("Plank", {0, 1.0f, 0}, 5000, {4, 0.2f, 6});
    plank->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(20);
    return plank;
  }
};

TEST_F(WheelOnPlankTest, GroundBodyFeelsTheCar) {
  // The car's weight pushes the plank down.
  GameObject* plank = CarOnFloatingPlank();
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_EQ(hit.rigidbody(), plank->GetComponent<Rigidbody>());
  EXPECT_LT(plank->GetComponent<Rigidbody>()->velocity().y, -0.05f);
}

// A wheel keeps what it stood on from its last step. Obstacle pieces and barriers are destroyed
// while cars drive over them, and the car's scripts read that contact before the next step: the
// contact must read as no object, never as the destroyed one.
TEST_F(WheelOnPlankTest, GroundDestroyedAfterTheStepIsNoLongerReported) {
  GameObject* plank = CarOnFloatingPlank();
  WheelHit kept;
  ASSERT_TRUE(wheels[0]->GetGroundHit(kept));
  ASSERT_EQ(kept.collider, plank->GetComponent<BoxCollider>());

  engine.scene().Destroy(plank);
  engine.scene().FlushDestroyed();
  WheelHit now;
  wheels[0]->GetGroundHit(now);
  EXPECT_TRUE(now.collider == nullptr);
  EXPECT_EQ(now.gameObject(), nullptr);
  EXPECT_EQ(now.rigidbody(), nullptr);
  // A copy taken before the destruction reads nothing either.
  EXPECT_EQ(kept.gameObject(), nullptr);
  EXPECT_EQ(kept.rigidbody(), nullptr);
}

// A car at rest keeps its contacts without casting its wheels again. When what it rests on goes
// away, it must look again and come down onto what is below.
TEST_F(WheelTest, RestingCarWhoseGroundGoesAwayComesDown) {
  BuildCar({0, 2.0f, 0});
  GameObject* deck = Ground(1.0f, {4, 0.2f, 6});
  Steps(300);
  ASSERT_TRUE(body->IsSleeping());
  const float restingHeight = car->transform().position().y;

  engine.scene().Destroy(deck);
  engine.scene().FlushDestroyed();
  Steps(100);
  EXPECT_LT(car->transform().position().y, restingHeight - 0.8f);
  for (WheelCollider* w : wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, road->GetComponent<BoxCollider>());
  }
}

TEST_F(WheelTest, WheelInTheAirSpinsFreelyAndReportsNoGround) {
  BuildCar({0, 5, 0});
  Steps(1);
  WheelHit hit;
  EXPECT_FALSE(wheels[2]->GetGroundHit(hit));
  EXPECT_FALSE(wheels[2]->isGrounded());
  wheels[2]->SetMotorTorque(50);
  Steps(5);
  // 50 N*m for 0.1 s on 0.5 * 20 kg * 0.35^2 of inertia.
  EXPECT_NEAR(wheels[2]->rpm(), 50 * 0.1f / (0.5f * 20 * kRadius * kRadius) * 9.549f, 0.5f);
  Vec3 pos;
  Quat rot;
  wheels[2]->GetWorldPose(pos, rot);
  Vec3 mount = wheels[2]->transform().position();
  EXPECT_NEAR(mount.y - pos.y, 0.3f, 1e-3f);  // fully extended
}

TEST_F(WheelTest, SubstepSettingReachesAllWheelsOfTheBody) {
  BuildCar();
  for (WheelCollider* w : wheels) {
    EXPECT_EQ(w->substepsFor(10), 13);
    EXPECT_EQ(w->substepsFor(50), 8);
  }
  wheels[3]->ConfigureVehicleSubsteps(5, 2, 1);
  for (WheelCollider* w : wheels) EXPECT_EQ(w->substepsFor(1), 2);
}

TEST_F(WheelTest, NonFiniteInputsAreRefused) {
  BuildCar();
  wheels[0]->SetMotorTorque(100);
  wheels[0]->SetMotorTorque(NAN);
  wheels[0]->SetSteerAngle(INFINITY);
  wheels[0]->SetBrakeTorque(NAN);
  EXPECT_EQ(wheels[0]->motorTorque(), 100.0f);
  EXPECT_EQ(wheels[0]->steerAngle(), 0.0f);
  EXPECT_EQ(wheels[0]->brakeTorque(), 0.0f);
  EXPECT_TRUE(LogHas("[FL] Wheel refused a non-finite motor torque"));
}

TEST_F(WheelTest, WheelWithoutABodyDoesNothingHarmful) {
  Ground(0);
  GameObject* lone = engine.scene().CreateObject("Lone");
  lone->transform().SetPosition({0, 0.5f, 0});
  auto* w = lone->AddComponent<WheelCollider>();
  w->SetMotorTorque(10);
  Steps(5);
  EXPECT_FALSE(w->isGrounded());
  EXPECT_EQ(w->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace plat::testing
