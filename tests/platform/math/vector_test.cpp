/*
 * Checks the vector helpers and the quaternion Lerp on small literal cases, including zero vectors
 * and negated quaternions, where a plain formula would divide by zero or turn the wrong way.
 * Rotations are compared by the angle between them, since q and -q are the same rotation.
 */
#include "platform/math/vector.h"

#include <gtest/gtest.h>

#include "platform/math/rotation.h"

namespace plat::math {
namespace {

TEST(Vector, AngleAndSignedAngle) {
  EXPECT_NEAR(Angle(axis::Forward, axis::Right), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(axis::Forward, -axis::Forward), 180.0f, 1e-4f);
  EXPECT_EQ(Angle(Vec3(0), axis::Forward), 0.0f);
  // Forward to right is a positive turn about up (a yaw of +90).
  EXPECT_NEAR(SignedAngle(axis::Forward, axis::Right, axis::Up), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(axis::Right, axis::Forward, axis::Up), -90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(axis::Forward, Vec3(1, 0, 1), -axis::Up), -45.0f, 1e-4f);
}

TEST(Vector, Projections) {
  Vec3 v(3, 4, 5);
  // The normal need not be unit length: 8 / 4 * (0, 2, 0) removes (0, 4, 0) from v. A zero normal
  // leaves v whole.
  EXPECT_EQ(ProjectOnPlane(v, Vec3(0, 2, 0)), Vec3(3, 0, 5));
  EXPECT_EQ(ProjectOnPlane(v, Vec3(0)), v);
  EXPECT_EQ(Project(v, Vec3(0, 0, 3)), Vec3(0, 0, 5));
  EXPECT_EQ(Project(v, Vec3(0)), Vec3(0));
}

TEST(Vector, MoveTowardsAndClampMagnitude) {
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 0, 10), 3), Vec3(0, 0, 3));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 0, 2), 3), Vec3(0, 0, 2));
  EXPECT_EQ(ClampMagnitude(Vec3(0, 3, 4), 2.5f), Vec3(0, 1.5f, 2));
  EXPECT_EQ(ClampMagnitude(Vec3(0, 3, 4), 6), Vec3(0, 3, 4));
}

TEST(Vector, Reflect) {
  EXPECT_EQ(Reflect(Vec3(1, -1, 0), axis::Up), Vec3(1, 1, 0));
}

TEST(Vector, RotationLerpClampsAndNormalises) {
  Quat a = Identity(), b = FromEuler(0, 90, 0);
  Quat half = Lerp(a, b, 0.5f);
  EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
  EXPECT_NEAR(Angle(half, FromEuler(0, 45, 0)), 0.0f, 1e-2f);
  EXPECT_LT(Angle(Lerp(a, b, 2.0f), b), 1e-3f);
  EXPECT_LT(Angle(Lerp(a, b, -1.0f), a), 1e-3f);
}

TEST(Vector, RotationLerpTakesTheShortWayForANegatedTarget) {
  Quat a = Identity();
  Quat b = FromEuler(0, 20, 0);
  Quat negated(-b.w, -b.x, -b.y, -b.z);  // the same rotation
  // The dot product with the negated target is negative, so one side has to be flipped before
  // blending; the halfway point of the 20 degree turn is then 10 degrees from a.
  Quat mid = Lerp(a, negated, 0.5f);
  EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
  EXPECT_NEAR(Angle(mid, a), 10.0f, 0.05f);
  // Exactly opposite quaternions are the same rotation: the blend must not collapse.
  Quat same = Lerp(a, Quat(-1, 0, 0, 0), 0.5f);
  EXPECT_NEAR(glm::length(same), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace plat::math
