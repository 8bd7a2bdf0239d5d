// The target-following computation: caution, desired speed, throttle and steering.
#include <gtest/gtest.h>

#include <cmath>

#include "drivers/target_follower.h"
#include "platform/math/rotation.h"

namespace {
using plat::Vec3;

FollowCar CarAt(Vec3 position = Vec3(0), float yawDegrees = 0) {
  FollowCar car;
  car.position = position;
  car.rotation = glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0));
  return car;
}

FollowTarget TargetAt(Vec3 position, Vec3 forward = Vec3(0, 0, 1)) {
  FollowTarget t;
  t.position = position;
  t.forward = forward;
  t.right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  return t;
}

// The wander is switched off so that only the rule under test moves the numbers.
TargetFollower Follower(BrakeCondition rule) {
  TargetFollower f;
  f.m_BrakeCondition = rule;
  f.m_LateralWanderDistance = 0;
  f.m_AccelWanderAmount = 0;
  return f;
}

struct CautionCase {
  const char* name;
  BrakeCondition rule;
  Vec3 target;
  Vec3 targetForward;
  Vec3 angularVelocity;
  Vec3 velocity;
  float expectedDesiredSpeed;
};

class CautionSpeed : public ::testing::TestWithParam<CautionCase> {};

TEST_P(CautionSpeed, DesiredSpeedFollowsTheRule) {
  const CautionCase& c = GetParam();
  TargetFollower f = Follower(c.rule);
  FollowCar car = CarAt();
  car.angularVelocity = c.angularVelocity;
  car.velocity = c.velocity;
  FollowDemand d = f.Follow(car, TargetAt(c.target, c.targetForward), 0);
  EXPECT_NEAR(d.desiredSpeed, c.expectedDesiredSpeed, 1e-3) << c.name;
}

const Vec3 kAhead(0, 0, 1);
INSTANTIATE_TEST_SUITE_P(
    Rules, CautionSpeed,
    ::testing::Values(
        // Defaults: top speed 100, full caution keeps 5 % of it, caution starts 100 units out.
        CautionCase{"half way in", BrakeCondition::TargetDistance, {0, 0, 50}, kAhead, {0, 0, 0}, {0, 0, 0}, 52.5f},
        CautionCase{"at the start distance", BrakeCondition::TargetDistance, {0, 0, 100}, kAhead, {}, {}, 100.0f},
        CautionCase{"beyond it", BrakeCondition::TargetDistance, {0, 0, 250}, kAhead, {}, {}, 100.0f},
        CautionCase{"on the target", BrakeCondition::TargetDistance, {0, 0, 0}, kAhead, {}, {}, 5.0f},
        // 1 rad/s x 30 / 50 = 0.6 caution from the spin beats 0 from the distance.
        CautionCase{"spinning", BrakeCondition::TargetDistance, {0, 0, 150}, kAhead, {0, 1, 0}, {}, 43.0f},
        // The larger of the two counts: 0.5 from the distance, 0.3 from the spin.
        CautionCase{"spin below distance", BrakeCondition::TargetDistance, {0, 0, 50}, kAhead, {0, 0.5f, 0}, {}, 52.5f},
        CautionCase{"never brakes", BrakeCondition::NeverBrake, {0, 0, 0}, kAhead, {0, 5, 0}, {}, 100.0f},
        // 25 degrees between the nose and the marker's heading of 50 gives half caution.
        CautionCase{"corner", BrakeCondition::TargetDirectionDifference, {0, 0, 10},
                    {std::sin(glm::radians(25.0f)), 0, std::cos(glm::radians(25.0f))}, {}, {}, 52.5f},
        CautionCase{"straight on", BrakeCondition::TargetDirectionDifference, {0, 0, 10}, kAhead, {}, {}, 100.0f},
        CautionCase{"right angle", BrakeCondition::TargetDirectionDifference, {0, 0, 10}, {1, 0, 0}, {}, {}, 5.0f},
        // Faster than a tenth of top speed the velocity is the heading: sliding sideways along
        // x while the marker faces x means no corner.
        CautionCase{"judged by the velocity", BrakeCondition::TargetDirectionDifference, {0, 0, 10}, {1, 0, 0}, {},
                    {20, 0, 0}, 100.0f}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(CautionSpeed, ZeroLimitsMeanNoCaution) {
  TargetFollower f = Follower(BrakeCondition::TargetDistance);
  f.m_CautiousMaxDistance = 0;
  f.m_CautiousMaxAngle = 0;
  FollowCar car = CarAt();
  car.angularVelocity = {0, 3, 0};
  EXPECT_FLOAT_EQ(f.Caution(car, TargetAt({0, 0, 1})), 0.0f);
  f.m_BrakeCondition = BrakeCondition::TargetDirectionDifference;
  EXPECT_FLOAT_EQ(f.Caution(car, TargetAt({0, 0, 1}, {1, 0, 0})), 0.0f);
}

TEST(Throttle, AcceleratesBelowAndBrakesAboveTheDesiredSpeed) {
  TargetFollower f = Follower(BrakeCondition::NeverBrake);
  f.maxSpeed = 20;
  FollowCar car = CarAt();
  car.currentSpeed = 15;
  EXPECT_NEAR(f.Follow(car, TargetAt({0, 0, 30}), 0).throttle, 5 * 0.04f, 1e-6);
  car.currentSpeed = 20.5f;  // half a unit too fast, brake sensitivity 1
  EXPECT_NEAR(f.Follow(car, TargetAt({0, 0, 30}), 0).throttle, -0.5f, 1e-6);
  car.currentSpeed = 0;
  f.m_AccelSensitivity = 1;
  EXPECT_FLOAT_EQ(f.Follow(car, TargetAt({0, 0, 30}), 0).throttle, 1.0f);
}

TEST(Throttle, WanderStaysWithinItsShare) {
  TargetFollower f;
  f.m_RandomPerlin = 37.5f;
  for (float t = 0; t < 200; t += 3.7f) {
    FollowDemand d = f.Follow(CarAt(), TargetAt({0, 0, 30}), t);
    EXPECT_GE(d.throttleWander, 0.9f - 1e-6f);
    EXPECT_LE(d.throttleWander, 1.0f + 1e-6f);
  }
}

struct SteerCase {
  const char* name;
  float carYaw;
  Vec3 target;
  float sensitivity;
  float expectedSteer;
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, TurnsTowardsTheTarget) {
  const SteerCase& c = GetParam();
  TargetFollower f = Follower(BrakeCondition::NeverBrake);
  f.m_SteerSensitivity = c.sensitivity;
  FollowDemand d = f.Follow(CarAt(Vec3(0), c.carYaw), TargetAt(c.target), 0);
  EXPECT_NEAR(d.steer, c.expectedSteer, 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Bearings, Steering,
    ::testing::Values(SteerCase{"dead ahead", 0, {0, 0, 10}, 0.05f, 0},
                      SteerCase{"45 right", 0, {10, 0, 10}, 0.01f, 0.45f},
                      SteerCase{"45 left", 0, {-10, 0, 10}, 0.01f, -0.45f},
                      SteerCase{"full lock right", 0, {10, 0, 10}, 0.05f, 1},
                      SteerCase{"behind on the left clamps", 0, {-1, 0, -10}, 0.05f, -1},
                      // A car facing +x sees a target at +x as dead ahead and one at +z on its left.
                      SteerCase{"turned car ahead", 90, {10, 0, 0}, 0.05f, 0},
                      SteerCase{"turned car left", 90, {10, 0, 10}, 0.01f, -0.45f}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Steering, AimsBesideTheMarkerByTheWander) {
  TargetFollower f = Follower(BrakeCondition::NeverBrake);
  f.m_LateralWanderDistance = 3;
  f.m_RandomPerlin = 12.3f;
  FollowTarget target = TargetAt({0, 0, 20});
  float widest = 0;
  for (float t = 0; t < 300; t += 1.3f) {
    FollowDemand d = f.Follow(CarAt(), target, t);
    float offset = d.aimPoint.x - target.position.x;
    EXPECT_LE(std::abs(offset), 3.0f + 1e-4f);
    EXPECT_FLOAT_EQ(d.aimPoint.z, 20.0f);
    widest = std::max(widest, std::abs(offset));
  }
  EXPECT_GT(widest, 0.3f);  // it does wander
}

TEST(Steering, AvoidanceOffsetAndSlowdownWhileActive) {
  TargetFollower f = Follower(BrakeCondition::NeverBrake);
  f.m_AvoidOtherCarTime = 5;
  f.m_AvoidOtherCarSlowdown = 0.5f;
  f.m_AvoidPathOffset = 2;
  FollowDemand during = f.Follow(CarAt(), TargetAt({0, 0, 20}), 4);
  EXPECT_FLOAT_EQ(during.desiredSpeed, 50);
  EXPECT_FLOAT_EQ(during.aimPoint.x, 2);
  FollowDemand after = f.Follow(CarAt(), TargetAt({0, 0, 20}), 6);
  EXPECT_FLOAT_EQ(after.desiredSpeed, 100);
  EXPECT_FLOAT_EQ(after.aimPoint.x, 0);
}

}  // namespace

namespace {
// Coasting: the velocity factor over a stretch of frames at a frame rate.
float CoastOver(TargetFollower& f, float frameRate, float seconds) {
  float product = 1;
  const int frames = int(std::lround(seconds * frameRate));
  for (int i = 0; i < frames; ++i) product *= f.CoastFactor(1.0f / frameRate);
  return product;
}

TargetFollower Coaster() {
  TargetFollower f;
  f.frictionKDelta = 0.00002f;
  return f;
}

class CoastRate : public ::testing::TestWithParam<float> {};

// The car loses as much speed in two seconds of coasting at any frame rate as at 120 fps, and
// the friction has grown as far.
TEST_P(CoastRate, SlowsAsMuchInTheSameTimeAsAt120Fps) {
  TargetFollower reference = Coaster();
  float expected = 1;
  for (int i = 0; i < 240; ++i) expected *= reference.NextCoastFactor();
  ASSERT_LT(expected, 0.6f);  // the friction is felt over two seconds

  TargetFollower f = Coaster();
  EXPECT_NEAR(CoastOver(f, GetParam(), 2), expected, 0.002f);
  EXPECT_NEAR(f.frictionK, reference.frictionK, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CoastRate, ::testing::Values(120.0f, 60.0f, 45.0f, 30.0f, 20.0f, 144.0f));

TEST(Coast, At120FpsEveryFrameIsOneStep) {
  TargetFollower f = Coaster(), steps = Coaster();
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(f.CoastFactor(1.0f / 120), steps.NextCoastFactor()) << "frame " << i;
}

TEST(Coast, AFrameTimeThatIsNoNumberOrEndlessCoastsAtMostASecond) {
  TargetFollower f = Coaster();
  EXPECT_EQ(f.CoastFactor(std::nanf("")), 1.0f);
  EXPECT_EQ(f.CoastFactor(-1), 1.0f);
  TargetFollower second = Coaster();
  const float oneSecond = CoastOver(second, 120, 1);
  EXPECT_NEAR(f.CoastFactor(INFINITY), oneSecond, 1e-4f);
}
}  // namespace
