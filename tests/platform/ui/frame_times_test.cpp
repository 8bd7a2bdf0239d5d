#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/engine.h"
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

// The frame log has a line per frame that ended, from its start to the next frame's start or to a
// stop (so the last frame is in it too, and a pause after a stop is in none), with the frame's
// number, its milliseconds, the renderer's counts and the milliseconds of each phase; a path that
// cannot be written is refused.
TEST(FrameStatsPanel, LogsEveryFrameToTheFile) {
  plat::RenderSystem renderer(nullptr);
  plat::FrameStatsPanel panel(renderer);
  EXPECT_FALSE(panel.LogTo("/nonexistent-folder/frames.txt"));
  const std::string path = testing::TempDir() + "plimtor_frames_" + std::to_string(getpid()) + ".txt";
  ASSERT_TRUE(panel.LogTo(path));
  plat::FramePhaseTimes phases;
  phases.ms[plat::FramePhaseTimes::kRender] = 12.5;
  for (int i = 0; i < 3; ++i) panel.FrameStarts(&phases);
  panel.Stop(&phases);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the window lost the focus
  panel.Stop(&phases);  // a second stop ends nothing
  panel.FrameStarts(&phases);
  panel.Stop(&phases);
  ASSERT_TRUE(panel.LogTo(path + ".other"));  // closes the first file
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header,
            "frame ms draw_calls mesh_uploads texture_uploads begin_ms starts_ms physics_ms updates_ms sequences_ms "
            "tweens_ms late_ms render_ms end_ms main_cpu_ms process_cpu_ms shown_ms");
  long long frame = 0, expected = 1;
  double ms = -1;
  int calls = -1, meshes = -1, textures = -1;
  while (in >> frame >> ms >> calls >> meshes >> textures) {
    EXPECT_EQ(frame, expected++);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 200);
    EXPECT_EQ(calls, 0);  // nothing is drawn without a context
    double phase[plat::FramePhaseTimes::kCount];
    for (double& p : phase) in >> p;
    EXPECT_EQ(phase[plat::FramePhaseTimes::kRender], 12.5);
    EXPECT_EQ(phase[plat::FramePhaseTimes::kUpdates], 0);
    double mainCpu = -1, processCpu = -1, shown = -1;
    in >> mainCpu >> processCpu >> shown;
    EXPECT_GE(mainCpu, 0);
    EXPECT_GE(processCpu, 0);
    EXPECT_EQ(shown, 0);  // nothing is swapped into a window without a context
  }
  EXPECT_EQ(expected, 5);
  std::remove(path.c_str());
  std::remove((path + ".other").c_str());
}
