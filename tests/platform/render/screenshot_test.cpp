#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"

using namespace plat;

namespace {

std::string SelfPath() {
  char path[4096] = {0};
  return readlink("/proc/self/exe", path, sizeof(path) - 1) > 0 ? path : "";
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

int Luma(const std::uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

}  // namespace

TEST(Png, WritesAndReadsBackTheSamePixels) {
  Image img(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = img.At(x, y);
      p[0] = std::uint8_t(x * 80);
      p[1] = std::uint8_t(y * 200);
      p[2] = 7;
      p[3] = 255;
    }
  const std::string path = testing::TempDir() + "plimtor_png_roundtrip.png";
  ASSERT_TRUE(WritePng(path, img));
  Image back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, img.pixels);
  // Bottom-up rows (as the framebuffer gives them) come out flipped the right way.
  ASSERT_TRUE(WritePng(path, 3, 2, img.pixels.data(), true));
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.At(0, 0)[1], 200);
  std::filesystem::remove(path);
}

TEST(Png, UnwritablePathFailsWithAMessage) {
  Log::ClearEntries();
  Image img(1, 1);
  EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", img));
  ASSERT_FALSE(Log::Entries().empty());
  EXPECT_NE(Log::Entries().back().message.find("/nonexistent-dir/shot.png"), std::string::npos);
  Image none;
  EXPECT_FALSE(ReadPng("/nonexistent-dir/shot.png", none));
}

TEST(NullRenderer, RunsWithoutGraphicsAndSaysWhyNoScreenshot) {
  Time::Reset();
  Log::ClearEntries();
  Engine engine;
  RenderSystem renderer(nullptr);
  EXPECT_FALSE(renderer.drawing());
  engine.AddSystem(&renderer, RenderSystem::kSystemOrder);
  const std::string path = testing::TempDir() + "plimtor_null_shot.png";
  renderer.RequestScreenshot(path, 0.05);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 120);
  EXPECT_TRUE(renderer.screenshotPending());  // not due yet
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 120);
  EXPECT_FALSE(renderer.screenshotPending());
  EXPECT_FALSE(std::filesystem::exists(path));
  bool told = false;
  for (const LogEntry& e : Log::Entries()) told |= e.message.find("no graphics context") != std::string::npos;
  EXPECT_TRUE(told);
}

// Draws the demo scene in a child process under a virtual X display with Mesa's software
// renderer and checks the picture: sky, lit and shadowed ground, the coloured shapes and text.
TEST(Screenshot, DemoSceneUnderVirtualDisplay) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string png = testing::TempDir() + "plimtor_demo_" + std::to_string(getpid()) + ".png";
  std::filesystem::remove(png);
  const std::string cmd = "PLIMTOR_DEMO_PNG='" + png + "' xvfb-run -a -s '-screen 0 1280x1024x24' '" + SelfPath() +
                          "' --gtest_also_run_disabled_tests --gtest_filter='RenderDemoChild.*' > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed: " << cmd;
  Image shot;
  ASSERT_TRUE(ReadPng(png, shot));
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);

  // The top rows are sky (the camera's background colour, 0.55 0.72 0.92).
  const std::uint8_t* sky = shot.At(270, 10);
  EXPECT_NEAR(sky[0], 140, 6);
  EXPECT_NEAR(sky[2], 235, 6);
  int red = 0, blue = 0, yellow = 0, white = 0, shadowGround = 0, litGround = 0;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = shot.At(x, y);
      colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
      if (p[0] > 150 && p[1] < 80 && p[2] < 80) ++red;
      if (p[2] > 150 && p[0] < 80) ++blue;
      if (p[0] > 180 && p[1] > 150 && p[2] < 80) ++yellow;
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
      const bool greenish = p[1] > p[0] + 15 && p[1] > p[2] + 15;
      if (greenish && Luma(p) > 150) ++litGround;
      if (greenish && Luma(p) < 110) ++shadowGround;
    }
  EXPECT_GT(red, 2000);
  EXPECT_GT(blue, 2000);
  EXPECT_GT(yellow, 2000);
  EXPECT_GT(litGround, 50000);
  EXPECT_GT(shadowGround, 1000) << "no shadows on the ground";
  EXPECT_GT(white, 500) << "no text";
  EXPECT_GT(colours.size(), 500u);  // shading, not flat fills
  std::filesystem::remove(png);
}
