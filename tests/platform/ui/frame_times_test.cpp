#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/render/render_system.h"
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

// The frame log has a line per frame after the first (which only starts the clock), with the
// frame's number, its milliseconds and the renderer's counts; a path that cannot be written is
// refused.
TEST(FrameStatsPanel, LogsEveryFrameToTheFile) {
  plat::RenderSystem renderer(nullptr);
  plat::FrameStatsPanel panel(renderer);
  EXPECT_FALSE(panel.LogTo("/nonexistent-folder/frames.txt"));
  const std::string path = testing::TempDir() + "plimtor_frames_" + std::to_string(getpid()) + ".txt";
  ASSERT_TRUE(panel.LogTo(path));
  for (int i = 0; i < 4; ++i) panel.Tick();
  ASSERT_TRUE(panel.LogTo(path + ".other"));  // closes the first file
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "frame ms draw_calls mesh_uploads texture_uploads");
  long long frame = 0, expected = 1;
  double ms = -1;
  int calls = -1, meshes = -1, textures = -1;
  while (in >> frame >> ms >> calls >> meshes >> textures) {
    EXPECT_EQ(frame, expected++);
    EXPECT_GE(ms, 0);
    EXPECT_EQ(calls, 0);  // nothing is drawn without a context
  }
  EXPECT_EQ(expected, 4);
  std::remove(path.c_str());
  std::remove((path + ".other").c_str());
}
