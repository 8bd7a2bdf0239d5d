/*
 * Fixes the rotation conventions by turning known axes and checking where they land: angles in
 * degrees, given as pitch, yaw and roll about x, y and z. Conversions to and from Euler angles are
 * then compared as rotations, and the look, from-to and stepping helpers by the axes or angles
 * they give. The cases where the usual formulas break down are included: pitch at 90 degrees,
 * looking along up, and opposite vectors.
 */
#include "platform/math/rotation.h"

#include <gtest/gtest.h>

namespace plat::math {
namespace {

void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Rotation, YawTurnsForwardToRight) {
  // Forward is +z and right is +x, so positive yaw turns clockwise seen from above.
  ExpectVecNear(FromEuler(0, 90, 0) * axis::Forward, Vec3(1, 0, 0));
}

TEST(Rotation, PositivePitchTurnsForwardDown) {
  ExpectVecNear(FromEuler(90, 0, 0) * axis::Forward, Vec3(0, -1, 0));
}

TEST(Rotation, PositiveRollTurnsRightToUp) {
  ExpectVecNear(FromEuler(0, 0, 90) * axis::Right, Vec3(0, 1, 0));
}

TEST(Rotation, RollThenPitchThenYaw) {
  // Roll first: right goes up, and the yaw about up leaves it there.
  ExpectVecNear(FromEuler(0, 90, 90) * axis::Right, Vec3(0, 1, 0));
  // Pitch before yaw: forward goes down, and the yaw leaves it there.
  ExpectVecNear(FromEuler(90, 90, 0) * axis::Forward, Vec3(0, -1, 0));
  // The same as composing the three single-axis rotations in that order.
  Quat composed = FromEuler(0, 40, 0) * FromEuler(25, 0, 0) * FromEuler(0, 0, 70);
  // In a quaternion product the rightmost factor acts first, so yaw * pitch * roll applies the
  // roll first.
  EXPECT_LT(Angle(FromEuler(25, 40, 70), composed), 1e-3f);
}

// The angles come from the list instantiated below; each entry runs as a test of its own.
class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameRotationInRange) {
  Quat q = FromEuler(GetParam());
  Vec3 e = ToEuler(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f);
    EXPECT_LT(e[i], 360.0f);
  }
  // Compares rotations, not angles, because several triples can mean the same one. At pitch 90,
  // for example, yaw and roll turn about the same line and only their combination is fixed.
  EXPECT_LT(Angle(FromEuler(e), q), 0.05f);
}

// Covers negative angles, full turns beyond 360, and pitch at and just short of 90, where reading
// the angles back is hardest.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(-10, -20, -30),
                                           Vec3(80, 200, 350), Vec3(89.95f, 45, 10),
                                           Vec3(90, 30, 0), Vec3(-90, 170, 25),
                                           Vec3(270, 0, 0), Vec3(0, 720, 0),
                                           Vec3(179, 1, 2), Vec3(45, -135, 180)));

TEST(Rotation, ToEulerReadsBackPlainAngles) {
  ExpectVecNear(ToEuler(FromEuler(10, 20, 30)), Vec3(10, 20, 30), 1e-3f);
  // Pitch is far from 90 here, so the angles themselves can be compared; negative ones come back
  // with 360 added.
  ExpectVecNear(ToEuler(FromEuler(-10, -20, -30)), Vec3(350, 340, 330), 1e-3f);
  ExpectVecNear(ToEuler(FromEuler(0, 720, 0)), Vec3(0, 0, 0), 1e-3f);
}

TEST(Rotation, LookRotationPutsZOnForwardAndYNearUp) {
  ExpectVecNear(LookRotation(Vec3(1, 0, 0)) * axis::Forward, Vec3(1, 0, 0));
  EXPECT_LT(Angle(LookRotation(Vec3(1, 0, 0)), FromEuler(0, 90, 0)), 1e-3f);
  Vec3 f = glm::normalize(Vec3(1, -2, 3));
  Quat q = LookRotation(f);
  ExpectVecNear(q * axis::Forward, f);
  Vec3 up = q * axis::Up;
  EXPECT_NEAR(glm::dot(up, f), 0.0f, 1e-5f);
  // Being at right angles to forward also allows the opposite vector, so the sign is checked
  // separately.
  EXPECT_GT(up.y, 0.0f);
  // The local up is the projection of world up onto the plane across forward.
  Vec3 expectedUp = glm::normalize(axis::Up - f * glm::dot(axis::Up, f));
  ExpectVecNear(up, expectedUp);
  // A custom up is honoured.
  ExpectVecNear(LookRotation(axis::Forward, Vec3(1, 0, 0)) * axis::Up, Vec3(1, 0, 0));
}

// World up has no part across a vertical forward, so the usual projection is zero and another up
// must be chosen. Forward need not have length 1, and a zero vector gives the identity.
TEST(Rotation, LookRotationAlongUpStillFacesForward) {
  ExpectVecNear(LookRotation(Vec3(0, 1, 0)) * axis::Forward, Vec3(0, 1, 0));
  ExpectVecNear(LookRotation(Vec3(0, -3, 0)) * axis::Forward, Vec3(0, -1, 0));
  EXPECT_EQ(LookRotation(Vec3(0)), Identity());
}

TEST(Rotation, FromToAndAngleAxis) {
  ExpectVecNear(FromToRotation(axis::Forward, axis::Right) * axis::Forward, axis::Right);
  // Opposite vectors have a zero cross product, so the turning axis must be picked some other way.
  ExpectVecNear(FromToRotation(axis::Forward, -axis::Forward) * axis::Forward, -axis::Forward);
  EXPECT_NEAR(Angle(Identity(), AngleAxis(30, axis::Up)), 30.0f, 1e-3f);
  // The last argument limits the turn: 30 of the 90 degrees are covered.
  EXPECT_NEAR(Angle(RotateTowards(Identity(), AngleAxis(90, axis::Up), 30), Identity()), 30.0f,
              1e-3f);
}

}  // namespace
}  // namespace plat::math
