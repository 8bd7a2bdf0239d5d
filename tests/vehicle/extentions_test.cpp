/*
 * Checks the small static helpers for layer masks, vectors, numbers and activation, mostly at
 * their edges: the sign bit, NaN, infinities, empty ranges, zero time and null pointers. The tests
 * share no state and can run in any order. Expected values are written out or worked out again
 * from the formula in the test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "vehicle/mask_extentions.h"
#include "vehicle/math_extentions.h"
#include "vehicle/other_extentions.h"
#include "vehicle/vector_extentions.h"

namespace {

using plat::Vec3;

// The layer number counts modulo 32, so layer 40 tests the same bit as layer 8.
TEST(MaskExtentions, LayerBitWrapsAt32) {
  int mask = 1 << 8;
  EXPECT_TRUE(MaskExtentions::LayerInMask(mask, 8));
  EXPECT_TRUE(MaskExtentions::LayerInMask(mask, 40));
  EXPECT_FALSE(MaskExtentions::LayerInMask(mask, 9));
  EXPECT_TRUE(MaskExtentions::LayerInMask(INT_MIN, 31));  // the sign bit is layer 31
  EXPECT_TRUE(MaskExtentions::LayerInMask(-1, 0));
  EXPECT_FALSE(MaskExtentions::LayerInMask(0, 0));
}

TEST(VectorExtentions, ZeroHeight) {
  EXPECT_EQ(VectorExtentions::ZeroHeight(Vec3(1, 2, 3)), Vec3(1, 0, 3));
}

// Time times factor is 50, so the exponential term all but vanishes and current no longer matters.
// What remains is the target less its lag: 10 - 10/50 = 9.8 in x.
TEST(VectorExtentions, SuperSmoothLerpWithLargeFactorNearsTheLeadingTarget) {
  Vec3 current(5, 5, 5), oldPos(0, 0, 0), now(10, 0, 0);
  Vec3 r = VectorExtentions::SuperSmoothLerp(current, oldPos, now, 1.0f, 50.0f);
  Vec3 expected = now - (now - oldPos) / 50.0f;
  EXPECT_NEAR(r.x, expected.x, 1e-5f);
  EXPECT_NEAR(r.y, expected.y, 1e-5f);
  EXPECT_NEAR(r.z, expected.z, 1e-5f);
}

// With t = 0.3, x comes to 2 - 6.667 + (1 + 6.667) * 0.7408, about 1.013: a small step from 1
// towards the moving target.
TEST(VectorExtentions, SuperSmoothLerpFollowsTheFormula) {
  Vec3 current(1, 2, 3), oldPos(0, 1, 0), now(2, 1, -1);
  float t = 0.1f * 3.0f;
  Vec3 f = (now - oldPos) / t;
  Vec3 expected = now - f + (current - oldPos + f) * std::exp(-t);
  Vec3 r = VectorExtentions::SuperSmoothLerp(current, oldPos, now, 0.1f, 3.0f);
  EXPECT_NEAR(glm::length(r - expected), 0.0f, 1e-5f);
}

TEST(VectorExtentions, SuperSmoothLerpWithNoTimeStaysPut) {
  // A paused frame (time 0) must not divide by zero.
  Vec3 r = VectorExtentions::SuperSmoothLerp(Vec3(1, 2, 3), Vec3(0), Vec3(4, 4, 4), 0.0f, 5.0f);
  EXPECT_EQ(r, Vec3(1, 2, 3));
  // And it is the limit of small steps.
  Vec3 small = VectorExtentions::SuperSmoothLerp(Vec3(1, 2, 3), Vec3(0), Vec3(4, 4, 4), 1e-4f, 1);
  // The tolerance is loose because f reaches 40000 here, where neighbouring floats are about 0.004
  // apart.
  EXPECT_NEAR(glm::length(small - Vec3(1, 2, 3)), 0.0f, 1e-2f);
}

// Uses signbit because -0.0f compares equal to 0.0f and NaN equals nothing, so EXPECT_EQ could not
// show the sign.
TEST(MathExtentions, AbsClearsTheSignBit) {
  EXPECT_EQ(MathExtentions::Abs(-2.5f), 2.5f);
  EXPECT_FALSE(std::signbit(MathExtentions::Abs(-0.0f)));
  EXPECT_FALSE(std::signbit(MathExtentions::Abs(-std::nanf(""))));
  EXPECT_EQ(MathExtentions::Abs(-7), 7);
}

TEST(MathExtentions, Clamp) {
  EXPECT_EQ(MathExtentions::Clamp(5.0f, 1.0f, 3.0f), 3.0f);
  EXPECT_EQ(MathExtentions::Clamp(0.0f, 1.0f, 3.0f), 1.0f);
  EXPECT_EQ(MathExtentions::Clamp(7, 1, 3), 3);
  // Without bounds the range is 0 to 1, and NaN lands on the lower end.
  EXPECT_EQ(MathExtentions::Clamp(-0.2f), 0.0f);
  EXPECT_EQ(MathExtentions::Clamp(1.7f), 1.0f);
  EXPECT_EQ(MathExtentions::Clamp(std::nanf("")), 0.0f);
}

// Both bounds belong to the range, so its length is max - min + 1. For 7 in 3..5 that is 3, and 3
// + (7 - 3) % 3 gives 4.
struct IntRepeatCase {
  int value, min, max, expected;
};

class IntRepeat : public ::testing::TestWithParam<IntRepeatCase> {};

TEST_P(IntRepeat, WrapsIntoInclusiveRange) {
  const auto& c = GetParam();
  EXPECT_EQ(MathExtentions::Repeat(c.value, c.min, c.max), c.expected);
}

// The last two cases guard the arithmetic: INT_MAX must wrap without overflow, and the full int
// range has a length of 2^32, which does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, IntRepeat,
                         ::testing::Values(IntRepeatCase{5, 0, 4, 0}, IntRepeatCase{-1, 0, 4, 4},
                                           IntRepeatCase{3, 0, 4, 3}, IntRepeatCase{12, 0, 4, 2},
                                           IntRepeatCase{-11, 0, 4, 4}, IntRepeatCase{7, 3, 5, 4},
                                           IntRepeatCase{2, 3, 5, 5}, IntRepeatCase{9, 9, 9, 9},
                                           IntRepeatCase{INT_MAX, 0, 4, INT_MAX % 5},
                                           IntRepeatCase{INT_MIN, INT_MIN, INT_MAX, INT_MIN}));

// Unlike the int form, max itself wraps to min, so 4 in 0..4 gives 0. For 370 in -180..180 the
// offset 550 wraps by 360 to 190, which gives 10. An empty range gives its min.
TEST(MathExtentions, FloatRepeatIsHalfOpen) {
  EXPECT_FLOAT_EQ(MathExtentions::Repeat(5.0f, 0.0f, 4.0f), 1.0f);
  EXPECT_FLOAT_EQ(MathExtentions::Repeat(4.0f, 0.0f, 4.0f), 0.0f);
  EXPECT_FLOAT_EQ(MathExtentions::Repeat(-1.0f, 0.0f, 4.0f), 3.0f);
  EXPECT_FLOAT_EQ(MathExtentions::Repeat(370.0f, -180.0f, 180.0f), 10.0f);
  EXPECT_FLOAT_EQ(MathExtentions::Repeat(1.0f, 2.0f, 2.0f), 2.0f);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Whatever does not fit an int
// gives INT_MIN, even positive infinity.
TEST(MathExtentions, ToIntHalvesToEvenAndRejectsOutOfRange) {
  EXPECT_EQ(MathExtentions::ToInt(2.5f), 2);
  EXPECT_EQ(MathExtentions::ToInt(3.5f), 4);
  EXPECT_EQ(MathExtentions::ToInt(-2.5f), -2);
  EXPECT_EQ(MathExtentions::ToInt(99.6f), 100);
  EXPECT_EQ(MathExtentions::ToInt(std::numeric_limits<float>::infinity()), INT_MIN);
  EXPECT_EQ(MathExtentions::ToInt(-std::numeric_limits<float>::infinity()), INT_MIN);
  EXPECT_EQ(MathExtentions::ToInt(1e10f), INT_MIN);
}

// A stand-in with the shape of a component: gameObject() gives the owner with SetActive.
struct FakeObject {
  bool active = true;
  void SetActive(bool v) { active = v; }
};
struct FakeComponent {
  FakeObject* owner;
  FakeObject* gameObject() const { return owner; }
};

TEST(OtherExtentions, SetActiveReachesTheOwnerAndSkipsNulls) {
  FakeObject object;
  FakeComponent component{&object};
  OtherExtentions::SetActive(&component, false);
  EXPECT_FALSE(object.active);
  OtherExtentions::SetActive(&component, true);
  EXPECT_TRUE(object.active);
  // The cast gives the null a type from which the helper's template parameter can be deduced. This
  // call and the orphan's pass simply by returning.
  OtherExtentions::SetActive(static_cast<FakeComponent*>(nullptr), false);
  FakeComponent orphan{nullptr};
  OtherExtentions::SetActive(&orphan, false);
}

}  // namespace
