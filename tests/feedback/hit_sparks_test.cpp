/*
 * Checks that spark bursts grow with speed above a threshold, stop at a cap and are empty for NaN.
 */
#include <gtest/gtest.h>

#include "feedback/hit_sparks.h"

TEST(HitSparks, HarderHitsThrowMoreUpToTheCap) {
  // At 6 the burst is (6 - 4) * 1.5 = 3; at 4.1 the 0.15 rounds up to 1.
  struct Case { float speed; int particles; } cases[] = {
      {0, 0}, {4, 0}, {4.1f, 1}, {6, 3}, {10, 9}, {100, 30}, {std::nanf(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(HitSparks::BurstSize(c.speed, 4, 1.5f, 30), c.particles) << c.speed;
}
