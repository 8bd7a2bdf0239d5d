/*
 * Pins down the scalar helpers with hand-worked literals, with weight on the edges: range ends,
 * NaN, empty ranges and values an int can't hold. The tests share no state. EXPECT_EQ marks
 * results that must be exact, while EXPECT_FLOAT_EQ allows 4 units in the last place for rounding.
 */
#include "platform/math/scalar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace plat::math {
namespace {

TEST(Scalar, ClampOrderAndOneArgument) {
  EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Clamp(2.0f, 0.0f, 3.0f), 2.0f);
  EXPECT_EQ(Clamp01(-0.2f), 0.0f);
  EXPECT_EQ(Clamp01(1.7f), 1.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  // Comparisons with NaN are false, so two plain range checks would let it through; the clamp has
  // to turn it into the lower end.
  EXPECT_EQ(Clamp01(std::nanf("")), 0.0f);
}

TEST(Scalar, LerpClampsUnlessUnclamped) {
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 2.0f), 4);
  EXPECT_FLOAT_EQ(Lerp(2, 4, -1.0f), 2);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 2.0f), 6);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 10), 1);
  // An empty range would divide 0 by 0; the answer is fixed at 0 instead of NaN.
  EXPECT_FLOAT_EQ(InverseLerp(3, 3, 3), 0);
}

TEST(Scalar, MoveTowardsLandsExactly) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(MoveTowards(9.5f, 10, 3), 10.0f);
}

TEST(Scalar, RepeatAndPingPong) {
  EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
  EXPECT_FLOAT_EQ(Repeat(360, 360), 0);
  // Floats just below 360 are about 3e-5 apart, so 360 - 1e-7 rounds to 360 itself and would break
  // the half-open range [0, 360).
  float tiny = Repeat(-1e-7f, 360);  // must not come back as 360
  EXPECT_GE(tiny, 0.0f);
  EXPECT_LT(tiny, 360.0f);
  EXPECT_FLOAT_EQ(PingPong(1.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(PingPong(2.25f, 1), 0.25f);
  EXPECT_FLOAT_EQ(PingPong(0.75f, 1), 0.75f);
}

// Angles are in degrees. lerpHalf is a + delta / 2 without wrapping, so 350 to 10 gives 350 + 10 =
// 360, not 0.
struct AngleCase {
  float a, b, delta, lerpHalf;
};

class AngleWrap : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleWrap, DeltaAndLerpTakeTheShortWay) {
  const auto& c = GetParam();
  EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-4f);
  EXPECT_NEAR(LerpAngle(c.a, c.b, 0.5f), c.lerpHalf, 1e-4f);
}

// A half turn is a tie and comes out as +180: both 180 and -540 seen from 0 give it, so delta lies
// in (-180, 180].
INSTANTIATE_TEST_SUITE_P(Cases, AngleWrap,
                         ::testing::Values(AngleCase{10, 350, -20, 0},
                                           AngleCase{350, 10, 20, 360},
                                           AngleCase{0, 180, 180, 90},
                                           AngleCase{0, 190, -170, -85},
                                           AngleCase{-170, 170, -20, -180},
                                           AngleCase{720, 30, 30, 735},
                                           AngleCase{0, -540, 180, 90}));

TEST(Scalar, LerpAngleClampsFactor) {
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 2.0f), -10);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, -1.0f), 10);
}

TEST(Scalar, MoveTowardsAngleWrapsAndLands) {
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 50), 10);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
}

TEST(Scalar, ApproximatelyUsesRelativeAndTinyTolerance) {
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(0.0f, 1e-30f));  // far above 8 * the smallest positive float
  EXPECT_TRUE(Approximately(0.0f, std::numeric_limits<float>::denorm_min() * 7));
  EXPECT_FALSE(Approximately(0.0f, std::numeric_limits<float>::denorm_min() * 9));
}

TEST(Scalar, RoundingHalvesToEven) {
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(RoundToInt(-3.5f), -4);
  EXPECT_EQ(RoundToInt(2.4999f), 2);
  EXPECT_EQ(RoundToInt(-0.6f), -1);
  EXPECT_EQ(RoundToInt(0.5f), 0);
  EXPECT_EQ(RoundHalfEven(1.5f), 2.0f);
  // Infinity, NaN and 3e9 have no int value and yield INT_MIN. -2147483648 is a true result that
  // shares it, and 2147483520 is the largest float below 2^31.
  EXPECT_EQ(RoundToInt(std::numeric_limits<float>::infinity()), INT_MIN);
  EXPECT_EQ(RoundToInt(std::nanf("")), INT_MIN);
  EXPECT_EQ(RoundToInt(3e9f), INT_MIN);
  EXPECT_EQ(RoundToInt(-2147483648.0f), INT_MIN);
  EXPECT_EQ(RoundToInt(2147483520.0f), 2147483520);
}

TEST(Scalar, SignOfZeroIsPositive) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-3.0f), -1.0f);
}

TEST(Scalar, SmoothStepEndsAndMiddle) {
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 0), 2);
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 1), 4);
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 0.5f), 3);
  // The cubic t * t * (3 - 2 * t) at 0.25 is 0.0625 * 2.5 = 0.15625.
  EXPECT_NEAR(SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 5), 4);
}

}  // namespace
}  // namespace plat::math
