#include "platform/math/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/rotation.h"

namespace plat::math {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(SmoothDamp, ReachesTargetWithoutOvershoot) {
  float x = 0, v = 0;
  float previous = x;
  for (int i = 0; i < 600; ++i) {
    x = SmoothDamp(x, 10.0f, v, 0.3f, kNoSpeedLimit, kDt);
    ASSERT_LE(x, 10.0f) << "frame " << i;
    ASSERT_GE(x, previous) << "frame " << i;
    previous = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(v, 0.0f, 1e-2f);
}

TEST(SmoothDamp, FollowsTheFormulaForOneStep) {
  // One step worked by hand from the critically damped formula.
  float v = 0;
  float result = SmoothDamp(0.0f, 1.0f, v, 1.0f, kNoSpeedLimit, 0.1f);
  float omega = 2.0f, x = 0.2f;
  float e = 1.0f / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = -1.0f;
  float temp = (0 + omega * change) * 0.1f;
  EXPECT_NEAR(v, (0 - omega * temp) * e, 1e-6f);
  EXPECT_NEAR(result, 1.0f + (change + temp) * e, 1e-6f);
}

TEST(SmoothDamp, LandsOnTargetAndStopsWhenAStepWouldPassIt) {
  float v = 50.0f;  // heading at the target much too fast
  float x = SmoothDamp(9.9f, 10.0f, v, 0.3f, kNoSpeedLimit, 0.1f);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(SmoothDamp, VelocityIsContinuousBetweenCalls) {
  // Splitting a step in two must land close to doing it in one (the velocity carries over).
  float vA = 0, vB = 0;
  float a = 0, b = 0;
  for (int i = 0; i < 30; ++i) a = SmoothDamp(a, 5.0f, vA, 0.5f, kNoSpeedLimit, kDt);
  for (int i = 0; i < 60; ++i) b = SmoothDamp(b, 5.0f, vB, 0.5f, kNoSpeedLimit, kDt / 2);
  EXPECT_NEAR(a, b, 0.01f);
  EXPECT_NEAR(vA, vB, 0.05f);
  // The velocity kept between calls is the rate the value actually moves at.
  float v = 0, x = 0;
  for (int i = 0; i < 120; ++i) {
    float v0 = v, x0 = x;
    x = SmoothDamp(x, 5.0f, v, 0.5f, kNoSpeedLimit, kDt);
    ASSERT_NEAR((x - x0) / kDt, 0.5f * (v0 + v), 0.05f) << "frame " << i;
    ASSERT_GE(v, 0.0f);
  }
}

TEST(SmoothDamp, MaxSpeedLimitsTheApproach) {
  float x = 0, v = 0;
  for (int i = 0; i < 60; ++i) {
    float before = x;
    x = SmoothDamp(x, 1000.0f, v, 0.1f, 5.0f, kDt);
    ASSERT_LE((x - before) / kDt, 5.0f * 1.01f);
  }
  EXPECT_NEAR(x, 5.0f, 0.5f);  // about one second at 5 units per second
}

TEST(SmoothDamp, ZeroFrameTimeKeepsValueAndVelocity) {
  float v = 2.0f;
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, kNoSpeedLimit, 0.0f), 1.0f);
  EXPECT_EQ(v, 2.0f);
  Vec3 vv(1, 2, 3);
  Vec3 p = SmoothDamp(Vec3(1, 1, 1), Vec3(5, 5, 5), vv, 0.3f, kNoSpeedLimit, 0.0f);
  EXPECT_EQ(p, Vec3(1, 1, 1));
  EXPECT_EQ(vv, Vec3(1, 2, 3));
}

TEST(SmoothDamp, TinySmoothTimeIsFloored) {
  float v = 0;
  float x = SmoothDamp(0.0f, 1.0f, v, 0.0f, kNoSpeedLimit, kDt);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_LE(x, 1.0f);  // all but there at once, without passing
  EXPECT_GT(x, 0.99f);
}

TEST(SmoothDampVec3, ReachesTargetAlongTheLine) {
  Vec3 p(0), v(0), target(3, -4, 12);
  for (int i = 0; i < 600; ++i) {
    p = SmoothDamp(p, target, v, 0.25f, kNoSpeedLimit, kDt);
    Vec3 toTarget = target - p;
    // Stays on the segment from the origin and never passes the target.
    ASSERT_NEAR(glm::length(glm::cross(toTarget, target)), 0.0f, 1e-3f);
    ASSERT_GE(glm::dot(toTarget, target), -1e-4f);
  }
  EXPECT_NEAR(glm::length(target - p), 0.0f, 1e-3f);
}

TEST(SmoothDampVec3, MaxSpeedLimitsTheChangeLength) {
  Vec3 p(0), v(0), target(100, 100, 0);
  for (int i = 0; i < 60; ++i) {
    Vec3 before = p;
    p = SmoothDamp(p, target, v, 0.1f, 3.0f, kDt);
    ASSERT_LE(glm::length(p - before) / kDt, 3.0f * 1.01f);
  }
}

TEST(SmoothDampVec3, PassingTargetLandsAndStops) {
  Vec3 v(0, 0, 100);
  Vec3 p = SmoothDamp(Vec3(0, 0, 9.9f), Vec3(0, 0, 10), v, 0.3f, kNoSpeedLimit, 0.1f);
  EXPECT_EQ(p, Vec3(0, 0, 10));
  EXPECT_EQ(v, Vec3(0));
}

TEST(SmoothDampQuat, ConvergesAndStaysUnit) {
  Quat q = Identity();
  Quat target = FromEuler(30, 120, -10);
  Vec4 deriv(0);
  for (int i = 0; i < 600; ++i) {
    q = SmoothDampQuat(q, target, deriv, 0.25f, kDt);
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-4f);
    // The derivative stays tangent to the unit sphere at the result.
    ASSERT_NEAR(glm::dot(deriv, Vec4(q.x, q.y, q.z, q.w)), 0.0f, 1e-4f);
  }
  EXPECT_LT(Angle(q, target), 0.1f);
}

TEST(SmoothDampQuat, TakesTheTargetInTheSameHemisphere) {
  // -target is the same rotation; the damp must not travel the long way to it.
  Quat target = FromEuler(0, 40, 0);
  Quat negated(-target.w, -target.x, -target.y, -target.z);
  Quat q = Identity();
  Vec4 deriv(0);
  for (int i = 0; i < 10; ++i) {
    float before = Angle(q, target);
    q = SmoothDampQuat(q, negated, deriv, 0.2f, kDt);
    ASSERT_LE(Angle(q, target), before + 1e-3f);
  }
  EXPECT_GT(q.w, 0.0f);
}

TEST(SmoothDampQuat, ZeroFrameTimeReturnsCurrent) {
  Quat q = FromEuler(10, 20, 30);
  Vec4 deriv(0.1f, 0.2f, 0.3f, 0.4f);
  Quat r = SmoothDampQuat(q, Identity(), deriv, 0.3f, 0.0f);
  EXPECT_EQ(r, q);
  EXPECT_EQ(deriv, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

}  // namespace
}  // namespace plat::math
