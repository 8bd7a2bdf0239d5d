#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Runs the demo child under a virtual display and reads its screenshot; `scale` is the screen
// resolution as a share of the 540 x 960 window, `env` more settings for the child
// (see demo_child.cpp).
bool DemoShot(const std::string& tag, const std::string& scale, Image& shot, const std::string& env = "") {
  const std::string png = testing::TempDir() + "plimtor_demo_" + tag + "_" + std::to_string(getpid()) + ".png";
  std::filesystem::remove(png);
  const std::string cmd = env + " PLIMTOR_DEMO_PNG='" + png + "' PLIMTOR_DEMO_SCALE='" + scale +
                          "' xvfb-run -a -s '-screen 0 1280x1024x24' '" + SelfPath() +
                          "' --gtest_also_run_disabled_tests --gtest_filter='RenderDemoChild.*' > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadPng(png, shot);
  std::filesystem::remove(png);
  return ok;
}

// How many pixels of the picture `is` holds for (it is given each pixel's RGBA bytes).
template <class Is>
int PixelsWhere(const Image& img, Is&& is) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += is(img.At(x, y));
  return n;
}

// Neighbouring pixels (across and down) whose brightness jumps by more than `step`: a picture
// drawn at full size has many such hard edges, one scaled up with filtering has few.
int HardEdges(const Image& img, int step) {
  int edges = 0;
  for (int y = 0; y + 1 < img.height; ++y)
    for (int x = 0; x + 1 < img.width; ++x) {
      const int l = Luma(img.At(x, y));
      edges += std::abs(l - Luma(img.At(x + 1, y))) > step;
      edges += std::abs(l - Luma(img.At(x, y + 1))) > step;
    }
  return edges;
}

// Staircase corners: pixels with a hard step both to the right and downwards, the mark of an
// aliased slanted outline.
int StairCorners(const Image& img, int step) {
  int corners = 0;
  for (int y = 0; y + 1 < img.height; ++y)
    for (int x = 0; x + 1 < img.width; ++x) {
      const int l = Luma(img.At(x, y));
      corners += std::abs(l - Luma(img.At(x + 1, y))) > step && std::abs(l - Luma(img.At(x, y + 1))) > step;
    }
  return corners;
}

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

// A set resolution of half the window: the scene is drawn at 270 x 480 and scaled up, so the
// screenshot (the window as shown) is still 540 x 960 and the scene reaches every corner,
// where a renderer that only changed the numbers would draw at full size.
TEST(Screenshot, HalfResolutionStillFillsTheWindow) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  Image full, half;
  ASSERT_TRUE(DemoShot("full", "1", full));
  ASSERT_TRUE(DemoShot("half", "0.5", half));
  ASSERT_EQ(half.width, 540);
  ASSERT_EQ(half.height, 960);
  // Top corners: sky; bottom corners: the ground, as in the full-size picture.
  for (int x : {1, 538}) {
    const std::uint8_t* sky = half.At(x, 1);
    EXPECT_NEAR(sky[0], 140, 8) << "top corner at x " << x;
    EXPECT_NEAR(sky[2], 235, 8) << "top corner at x " << x;
    const std::uint8_t* ground = half.At(x, 958);
    const std::uint8_t* fullGround = full.At(x, 958);
    EXPECT_GT(ground[1], ground[0] + 15) << "bottom corner at x " << x;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(ground[c], fullGround[c], 20) << "bottom corner at x " << x;
  }
  // The same picture, only softer: the shapes cover about the same share of the window.
  auto redPixels = [](const Image& img) {
    return PixelsWhere(img, [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; });
  };
  const int fullRed = redPixels(full), halfRed = redPixels(half);
  ASSERT_GT(fullRed, 2000);
  EXPECT_NEAR(double(halfRed) / fullRed, 1.0, 0.25);
  const int fullEdges = HardEdges(full, 90), halfEdges = HardEdges(half, 90);
  EXPECT_LT(halfEdges * 3, fullEdges) << "the half resolution picture is as sharp as the full one";
}

// Edge smoothing blends across the outlines of shapes and leaves flat areas alone: far fewer
// staircase corners on slanted outlines, the same colours inside the shapes and the sky.
TEST(Screenshot, EdgeSmoothingSoftensOutlinesOnly) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  Image smooth, raw;
  ASSERT_TRUE(DemoShot("smooth", "1", smooth, "PLIMTOR_DEMO_SMOOTH=1"));
  ASSERT_TRUE(DemoShot("raw", "1", raw, "PLIMTOR_DEMO_SMOOTH=0"));
  ASSERT_EQ(smooth.width, raw.width);
  ASSERT_EQ(smooth.height, raw.height);
  const int smoothCorners = StairCorners(smooth, 60), rawCorners = StairCorners(raw, 60);
  ASSERT_GT(rawCorners, 60);
  EXPECT_LT(smoothCorners * 2, rawCorners) << "edges are not smoothed";
  // Inside flat areas: sky, the middle of the ground, the middle of the blue cylinder.
  for (auto [x, y] : {std::pair{270, 10}, std::pair{270, 900}, std::pair{300, 480}}) {
    const std::uint8_t* a = smooth.At(x, y);
    const std::uint8_t* b = raw.At(x, y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 3) << "at " << x << ", " << y;
  }
}

// With the levels' atmosphere the sky is drawn after the opaque world into the pixels it left
// open: a gradient from the horizon colour up to the sky colour, and every shape still in front.
TEST(Screenshot, SkyFillsOnlyWhatTheWorldLeavesOpen) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  Image shot;
  ASSERT_TRUE(DemoShot("sky", "1", shot, "PLIMTOR_DEMO_SKY=1"));
  const std::uint8_t* top = shot.At(270, 2);
  const std::uint8_t* low = shot.At(270, 200);  // just above the horizon of the demo's ground
  EXPECT_GT(top[2], top[0] + 60) << "the top of the sky is not sky blue";
  EXPECT_GT(low[0], top[0] + 20) << "no gradient towards the horizon";
  int red = 0, blue = 0, yellow = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = shot.At(x, y);
      red += p[0] > 150 && p[1] < 90 && p[2] < 90;
      blue += p[2] > 150 && p[0] < 90;
      yellow += p[0] > 180 && p[1] > 150 && p[2] < 90;
    }
  EXPECT_GT(red, 2000);
  EXPECT_GT(blue, 2000);
  EXPECT_GT(yellow, 2000);
}

// Software GL makes machine code for every new mix of program and state the first time it draws
// with it, which stalls that frame for 5 to 60 ms. The renderer makes them all before the first
// frame: whatever the demo draws (lit, shadowed, textured, blended, sky, particles, text) in each
// way a frame is put together (edges smoothed or not, at a set resolution) was made ahead.
TEST(Screenshot, EveryProgramMixDrawnWasMadeBeforeTheFirstFrame) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* tag;
    const char* scale;
    const char* env;
  };
  const Case cases[] = {
      {"warm_levels", "1", "PLIMTOR_DEMO_SKY=1"},
      {"warm_unsmoothed", "1", "PLIMTOR_DEMO_SKY=1 PLIMTOR_DEMO_SMOOTH=0"},
      {"warm_plain", "1", ""},
      {"warm_scaled", "0.5", "PLIMTOR_DEMO_SKY=1"},
  };
  for (const Case& c : cases) {
    const std::string list = testing::TempDir() + "plimtor_unwarmed_" + c.tag + "_" + std::to_string(getpid());
    std::filesystem::remove(list);
    Image shot;
    ASSERT_TRUE(DemoShot(c.tag, c.scale, shot, std::string(c.env) + " PLIMTOR_DEMO_UNWARMED='" + list + "'")) << c.tag;
    std::ifstream file(list);
    ASSERT_TRUE(file.good()) << c.tag << ": no list written";
    std::string mix, all;
    while (std::getline(file, mix)) all += "\n  " + mix;
    EXPECT_EQ(all, "") << c.tag << ": drawn without being made ahead:" << all;
    std::filesystem::remove(list);
  }
}

// The driver's own view of the same: over many frames (with particles, text and many runs of
// instances) the software rasteriser compiles nothing once the frames begin. It also keys its
// programs on how each vertex array is laid out, which the mixes above do not show: arrays whose
// attributes are re-pointed every frame get a new layout, and new vertex programs, a few frames in.
TEST(Screenshot, TheDriverCompilesNothingOnceTheFramesBegin) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const char* env : {"PLIMTOR_DEMO_SKY=1", "PLIMTOR_DEMO_SMOOTH=0"}) {
    const std::string list = testing::TempDir() + "plimtor_compiles_" + std::to_string(getpid());
    std::filesystem::remove(list);
    Image shot;
    ASSERT_TRUE(DemoShot("compiles", "1", shot, std::string(env) + " PLIMTOR_DEMO_FRAMES=30 PLIMTOR_DEMO_COMPILES='" +
                                                    list + "'"))
        << env;
    std::ifstream file(list);
    std::string word;
    size_t ahead = 0;
    ASSERT_TRUE(file >> word >> ahead) << env << ": no list written";
    if (ahead == 0) GTEST_SKIP() << "the driver compiles no programs of its own (not software GL)";
    std::string name, late;
    while (file >> name) late += " " + name;
    EXPECT_EQ(late, "") << env << ": compiled after the first frame (" << ahead << " before it):" << late;
    std::filesystem::remove(list);
  }
}

// The window is presented while the next frame is drawn: what it shows once the frames are done
// must be a whole frame (the same picture as the last one drew, this scene barely moves), never
// one that the next frame had already cleared or begun to draw into, nor nothing at all. Drawn
// straight into the window, through the edge smoothing pass, and scaled from a set resolution.
TEST(Screenshot, TheWindowShowsWholeFrames) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
#ifndef PLIMTOR_TEST_X11
  GTEST_SKIP() << "built without Xlib, which reads the window back";
#endif
  struct Case {
    const char* tag;
    const char* scale;
    const char* env;
  };
  for (const Case& c : {Case{"straight", "1", "PLIMTOR_DEMO_SMOOTH=0"}, Case{"smoothed", "1", "PLIMTOR_DEMO_SMOOTH=1"},
                        Case{"scaled", "0.5", "PLIMTOR_DEMO_SMOOTH=1"}}) {
    SCOPED_TRACE(c.tag);
    const std::string shownPng =
        testing::TempDir() + "plimtor_shown_" + c.tag + "_" + std::to_string(getpid()) + ".png";
    std::filesystem::remove(shownPng);
    Image drawn, shown;
    ASSERT_TRUE(DemoShot(std::string("shown_") + c.tag, c.scale, drawn,
                         std::string(c.env) + " PLIMTOR_DEMO_FRAMES=6 PLIMTOR_DEMO_SHOWN='" + shownPng + "'"));
    ASSERT_TRUE(ReadPng(shownPng, shown)) << "nothing read from the window";
    std::filesystem::remove(shownPng);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    int differing = 0, drawnPanel = 0, shownPanel = 0;
    const auto magenta = [](const std::uint8_t* p) { return p[0] > 235 && p[1] < 20 && p[2] > 235; };
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) {
        const std::uint8_t* a = drawn.At(x, y);
        const std::uint8_t* b = shown.At(x, y);
        differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
        drawnPanel += magenta(a);
        shownPanel += magenta(b);
      }
    EXPECT_LT(differing, drawn.width * drawn.height / 50) << "the window shows another picture than was drawn";
    // The interface is drawn last (a panel the child adds): a window presented while the next
    // frame's world was being drawn into it shows that world without it.
    ASSERT_GT(drawnPanel, 15000);
    EXPECT_GT(shownPanel, drawnPanel * 9 / 10) << "the window shows a frame without its interface";
  }
}

// Edge smoothing holds a frame's window part (the smoothing, the interface) over to the next
// frame. Every picture, shown in the window or saved, must still pair a world with the interface
// of its own frame, and the screenshot must be of the frame just drawn. The child alternates
// both from frame to frame (see demo_child.cpp): red world with a blue panel, green with yellow.
// The screenshot comes early, so the frames after it are held over as usual.
TEST(Screenshot, EachWorldPictureCarriesItsOwnInterface) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const char* scale : {"1", "0.5"}) {
    SCOPED_TRACE(scale);
    const std::string stem = testing::TempDir() + "plimtor_alternate_" + std::to_string(getpid());
    const std::string shownPng = stem + ".png", shotFrameFile = stem + ".frame";
    std::filesystem::remove(shownPng);
    Image drawn, shown;
    ASSERT_TRUE(DemoShot("alternate", scale, drawn,
                         "PLIMTOR_DEMO_ALTERNATE=1 PLIMTOR_DEMO_FRAMES=8 PLIMTOR_DEMO_SHOT_AT=3 PLIMTOR_DEMO_SHOWN='" + shownPng +
                             "' PLIMTOR_DEMO_SHOT_FRAME='" + shotFrameFile + "'"));
    const bool readBack = ReadPng(shownPng, shown);
    std::filesystem::remove(shownPng);
    int shotFrame = -1;
    std::ifstream(shotFrameFile) >> shotFrame;
    std::filesystem::remove(shotFrameFile);
    ASSERT_GE(shotFrame, 1) << "the child did not say when it took the screenshot";
    // Which frame a picture's corner (background) and panel say it is: 0 even, 1 odd, -1 neither.
    const auto parity = [](const Image& img, int x, int y) {
      const std::uint8_t* p = img.At(x, y);
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) return 0;  // red world
      if (p[0] < 60 && p[1] > 200 && p[2] < 60) return 1;  // green world
      if (p[0] < 60 && p[1] < 60 && p[2] > 200) return 0;  // blue panel
      if (p[0] > 200 && p[1] > 200 && p[2] < 60) return 1;  // yellow panel
      return -1;
    };
    const auto check = [&](const Image& img, const char* what) {
      const int world = parity(img, 4, 4);
      const int panel = parity(img, img.width * 3 / 10, img.height * 8 / 10);
      EXPECT_NE(world, -1) << what << ": the corner is not the background";
      EXPECT_NE(panel, -1) << what << ": no panel";
      EXPECT_EQ(world, panel) << what << ": the world of one frame with the interface of another";
      return world;
    };
    EXPECT_EQ(check(drawn, "screenshot"), shotFrame % 2) << "the screenshot is not of the frame it was taken in";
#ifdef PLIMTOR_TEST_X11
    ASSERT_TRUE(readBack) << "nothing read from the window";
    check(shown, "window");
#else
    (void)readBack;
#endif
  }
}

// Under an interface that covers the screen the world is not smoothed into the window (the
// interface hides it); the first frame out from under it is the world again, not an empty window.
TEST(Screenshot, TheFirstFrameAfterACoveringInterfaceShowsTheWorld) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const auto share = [](const Image& img, auto&& is) {
    return double(PixelsWhere(img, is)) / (double(img.width) * img.height);
  };
  const auto cyan = [](const std::uint8_t* p) { return p[0] < 30 && p[1] > 225 && p[2] > 225; };
  const auto black = [](const std::uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; };
  Image covered, after;
  ASSERT_TRUE(DemoShot("covered", "1", covered, "PLIMTOR_DEMO_COVER=3 PLIMTOR_DEMO_FRAMES=6 PLIMTOR_DEMO_SHOT_AT=3"));
  EXPECT_GT(share(covered, cyan), 0.999) << "the covering interface does not cover the window";
  ASSERT_TRUE(DemoShot("uncovered", "1", after, "PLIMTOR_DEMO_COVER=3 PLIMTOR_DEMO_FRAMES=6 PLIMTOR_DEMO_SHOT_AT=4"));
  EXPECT_LT(share(after, cyan), 0.001);
  EXPECT_LT(share(after, black), 0.01) << "the world did not reach the window";
}

// A dense shape casts from its coarse shadow triangles (see Mesh::shadowTriangles): its shadow
// must come out as it does from all of its cells, here a rounded box of 12 cells a side in front.
TEST(Screenshot, ADenseShapeCastsTheSameShadowFromItsCoarseCells) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  Image coarse, every;
  ASSERT_TRUE(DemoShot("dense_coarse", "1", coarse, "PLIMTOR_DEMO_DENSE=1"));
  ASSERT_TRUE(DemoShot("dense_every", "1", every, "PLIMTOR_DEMO_DENSE=every"));
  ASSERT_EQ(coarse.width, every.width);
  ASSERT_EQ(coarse.height, every.height);
  int differing = 0, shadowed = 0;
  for (int y = 0; y < every.height; ++y)
    for (int x = 0; x < every.width; ++x) {
      const std::uint8_t* a = coarse.At(x, y);
      const std::uint8_t* b = every.At(x, y);
      differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
      const bool greenish = b[1] > b[0] + 15 && b[1] > b[2] + 15;
      shadowed += y > every.height / 2 && greenish && Luma(b) < 110;
    }
  EXPECT_GT(shadowed, 5000) << "the box casts no shadow where the test looks";
  EXPECT_LT(differing, every.width * every.height / 500) << "the coarse cells cast another shadow";
}
