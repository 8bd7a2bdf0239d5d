#include <gtest/gtest.h>

#include <cmath>

#include "feedback/speed_lines.h"

TEST(SpeedLines, ShowOnlyNearTopSpeed) {
  struct Case { float speed, top, strength; } cases[] = {
      {0, 100, 0}, {60, 100, 0}, {75, 100, 0.5f}, {90, 100, 1}, {140, 100, 1}, {50, 0, 0}, {std::nanf(""), 100, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(SpeedLines::Strength(c.speed, c.top, 0.6f, 0.9f), c.strength, 1e-5f) << c.speed << " of " << c.top;
}
