// The damped rotation of the chase camera and its angular-velocity conversions.
#include <gtest/gtest.h>

#include "cameras/quaternion_util.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/smooth_damp.h"
#include "platform/core/component.h"

namespace {

// Runs a function in every frame's updates, where the frame time is what components see.
struct Probe : plat::Component {
  PLAT_COMPONENT(Probe)
  std::function<void()> fn;
  // Calling an empty std::function throws, so fn must be set before the first frame runs.
  void Update() override { fn(); }
};

// Takes the absolute value because q and -q are the same orientation; 1 means equal, and smaller
// values mean further apart.
float Dot(const plat::Quat& a, const plat::Quat& b) { return std::abs(glm::dot(a, b)); }

TEST(QuaternionUtil, SmoothDampIsTheEngineDampWithTheFrameTime) {
  // The clock is static and outlives a single test, so it is reset before the engine starts.
  plat::Time::Reset();
  plat::Engine engine;
  // Each damper carries its velocity from frame to frame in its own derivative; sharing one would
  // mix the two runs.
  plat::Vec4 derivA(0), derivB(0);
  const plat::Quat from = plat::math::FromEuler(10, 20, 0);
  const plat::Quat to = plat::math::FromEuler(-40, 170, 30);
  plat::Quat a = from, b = from;
  auto* probe = engine.scene().CreateObject("Probe")->AddComponent<Probe>();
  float dtSeen = 0;
  // Both dampers step inside the same update, so the overload without a time argument and the
  // explicit one work with the same frame time.
  probe->fn = [&] {
    dtSeen = plat::Time::deltaTime();
    a = QuaternionUtil::SmoothDamp(a, to, derivA, 0.3f);
    b = plat::math::SmoothDampQuat(b, to, derivB, 0.3f, dtSeen);
  };
  for (int i = 0; i < 30; ++i) {
    engine.Frame(1.0f / 60);
    // With a frame time of zero neither rotation would move and the comparison below would prove
    // nothing.
    ASSERT_GT(dtSeen, 0.0f);
    // Exact equality is meant: the same inputs must go through the same arithmetic, with no
    // tolerance.
    EXPECT_EQ(a, b);
    EXPECT_EQ(derivA, derivB);
  }
  EXPECT_GT(Dot(a, to), Dot(from, to));
}

TEST(QuaternionUtil, ConvergesTheShortWayAndKeepsUnitLength) {
  const plat::Quat from = plat::math::FromEuler(0, 10, 0);
  // The same orientation as yaw 350, written in the other hemisphere.
  const plat::Quat to = -plat::math::FromEuler(0, 350, 0);
  plat::Quat q = from;
  plat::Vec4 deriv(0);
  float largestYawSwing = 0;
  // 300 steps of 1/60 s make 5 s, 25 times the smoothing time, enough to settle.
  for (int i = 0; i < 300; ++i) {
    q = QuaternionUtil::SmoothDamp(q, to, deriv, 0.2f, 1.0f / 60);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    const float yaw = plat::math::ToEuler(q).y;
    // DeltaAngle folds the yaw around 0, so 350 counts as -10. The short way runs from 10 through
    // 0 to -10 and never swings past 10, while the long way would pass 180.
    largestYawSwing = std::max(largestYawSwing, std::abs(plat::math::DeltaAngle(0, yaw)));
  }
  EXPECT_GT(Dot(q, to), 1 - 1e-6f);
  EXPECT_LE(largestYawSwing, 10.01f) << "turned the long way round";
}

TEST(QuaternionUtil, AFrameTooShortToMeasureChangesNothing) {
  const plat::Quat from = plat::math::FromEuler(5, 6, 7);
  // Starts from a derivative other than zero, so that clearing it would show as a change.
  plat::Vec4 deriv(0.1f, 0.2f, 0.3f, 0.4f);
  const plat::Vec4 before = deriv;
  EXPECT_EQ(QuaternionUtil::SmoothDamp(from, plat::math::FromEuler(50, 60, 70), deriv, 0.3f, 0.0f), from);
  EXPECT_EQ(deriv, before);
}

TEST(QuaternionUtil, AngularVelocityRoundTripsThroughTheDerivative) {
  const plat::Quat q = plat::math::FromEuler(30, -60, 15);
  for (const plat::Vec3 w : {plat::Vec3(0, 2, 0), plat::Vec3(1, -0.5f, 3), plat::Vec3(-4, 0, 0.25f)}) {
    // Both conversions must use the same q, since the derivative depends on the orientation it was
    // taken at.
    const plat::Vec3 back = QuaternionUtil::DerivToAngVel(q, QuaternionUtil::AngVelToDeriv(q, w));
    EXPECT_NEAR(glm::distance(back, w), 0.0f, 1e-5f);
  }
}

TEST(QuaternionUtil, IntegrationTurnsAboutTheAngularVelocity) {
  const plat::Quat start = plat::math::FromEuler(0, 30, 0);
  plat::Quat q = start;
  const float rate = 1.0f;  // radians per second about world up
  // 1000 steps of 0.001 s at 1 radian per second add up to 1 radian, about 57.3 degrees; the
  // looser tolerance below leaves room for the error of many small steps.
  for (int i = 0; i < 1000; ++i) q = QuaternionUtil::IntegrateRotation(q, {0, rate, 0}, 0.001f);
  const plat::Quat expected = plat::math::AngleAxis(rate * plat::math::kRad2Deg, plat::axis::Up) * start;
  EXPECT_GT(Dot(q, expected), 1 - 1e-5f);
  EXPECT_EQ(QuaternionUtil::IntegrateRotation(start, {0, rate, 0}, 0.0f), start);
}

}  // namespace
