#include <gtest/gtest.h>

#include "flow/hint_hand_motion.h"

TEST(HintHandMotion, PressesOncePerLoopWithoutJumps) {
  struct Case { float phase, press; } cases[] = {{0, 0}, {0.3f, 1}, {0.9f, 0}, {1.3f, 1}, {-0.7f, 1}};
  for (const Case& c : cases) EXPECT_NEAR(HintHandMotion::PressAt(c.phase), c.press, 1e-5f) << c.phase;
  // No jump anywhere along the loop: the hand never teleports.
  for (float p = 0; p < 1; p += 0.001f)
    ASSERT_LT(std::abs(HintHandMotion::PressAt(p + 0.001f) - HintHandMotion::PressAt(p)), 0.02f) << p;
}
