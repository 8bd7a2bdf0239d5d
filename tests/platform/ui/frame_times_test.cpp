#include <gtest/gtest.h>

#include "platform/ui/frame_stats_panel.h"

using plat::FrameTimes;

TEST(FrameTimes, RateAndLongestFrameCoverOnlyTheLastSecond) {
  FrameTimes t;
  EXPECT_EQ(t.fps(), 0);
  t.Add(0.5);  // a hitch long ago, pushed out of the window by the frames after it
  for (int i = 0; i < 240; ++i) t.Add(1.0 / 120);
  EXPECT_NEAR(t.fps(), 120, 0.5);
  EXPECT_NEAR(t.longestMs(), 1000.0 / 120, 1e-6);
  t.Add(0.02);
  EXPECT_NEAR(t.longestMs(), 20, 1e-6);
  for (int i = 0; i < 2000; ++i) t.Add(1.0 / 60);  // more frames than the ring holds
  EXPECT_NEAR(t.fps(), 60, 0.5);
}
