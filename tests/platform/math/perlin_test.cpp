/*
 * Samples the noise function over grids, at whole numbers and across cell borders, and checks
 * range, spread, repeatability and smoothness. The checks are mostly statistical or bounds, so
 * they fix the character of the noise and not its exact values.
 */
#include "platform/math/perlin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat::math {
namespace {

TEST(Perlin, StaysInRangeAndSpreadsOverAWideGrid) {
  // Start at the opposite ends of the range, so that the first samples replace them.
  float lo = 1, hi = 0;
  double sum = 0;
  int n = 0;
  for (int i = 0; i < 400; ++i) {
    for (int j = 0; j < 400; ++j) {
      // Fractional steps keep the samples off the whole numbers, where the noise is always near
      // 0.47 and shows no spread.
      float v = PerlinNoise(i * 0.173f - 31.0f, j * 0.219f + 7.5f);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lo = std::fmin(lo, v);
      hi = std::fmax(hi, v);
      sum += v;
      ++n;
    }
  }
  EXPECT_LT(lo, 0.15f);
  EXPECT_GT(hi, 0.85f);
  EXPECT_NEAR(sum / n, 0.47, 0.05);
}

TEST(Perlin, WholeNumbersGiveTheLatticeValue) {
  for (int x = -5; x <= 5; ++x) {
    for (int y = -5; y <= 5; ++y) EXPECT_NEAR(PerlinNoise(float(x), float(y)), 0.47f, 0.01f);
  }
  EXPECT_FLOAT_EQ(PerlinNoise(1000, -1000), kPerlinLatticeValue);
}

TEST(Perlin, RepeatableAndVaries) {
  EXPECT_EQ(PerlinNoise(3.3f, 4.7f), PerlinNoise(3.3f, 4.7f));
  EXPECT_NE(PerlinNoise(3.3f, 4.7f), PerlinNoise(4.7f, 3.3f));
}

TEST(Perlin, ContinuousAcrossCellBorders) {
  // Small steps, including across whole-number borders, give small changes.
  const float h = 1e-3f;
  float worst = 0;
  for (int i = 0; i < 5000; ++i) {
    float x = -10.0f + i * 0.0041f, y = 2.0f + i * 0.0013f;
    worst = std::fmax(worst, std::fabs(PerlinNoise(x + h, y) - PerlinNoise(x, y)));
    worst = std::fmax(worst, std::fabs(PerlinNoise(x, y + h) - PerlinNoise(x, y)));
  }
  for (int c = -3; c <= 3; ++c) {
    // Straddles the border at c, so a jump between neighbouring cells would show here even if the
    // walk above missed it.
    worst = std::fmax(worst, std::fabs(PerlinNoise(c - h, 0.37f) - PerlinNoise(c + h, 0.37f)));
  }
  EXPECT_LT(worst, 0.01f);
}

TEST(Perlin, NonFiniteInputIsSafe) {
  float v = PerlinNoise(std::nanf(""), 1.0f);
  // Comparisons with NaN are false, so these two also fail if NaN comes through.
  EXPECT_GE(v, 0.0f);
  EXPECT_LE(v, 1.0f);
}

}  // namespace
}  // namespace plat::math
