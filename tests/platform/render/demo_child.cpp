// Runs the demo screenshot in this process; the screenshot test starts it under a virtual
// display. Disabled so a plain test run never opens a window.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_programs.h"
#include "window_readback.h"
#include "platform/render/camera.h"
#include "platform/render/demo_scene.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_draw_list.h"

TEST(RenderDemoChild, DISABLED_WritesScreenshot) {
  const char* out = std::getenv("PLIMTOR_DEMO_PNG");
  ASSERT_NE(out, nullptr) << "set PLIMTOR_DEMO_PNG to the file to write";
  // PLIMTOR_DEMO_SCALE: a screen resolution as a share of the window (1 when unset).
  const char* scale = std::getenv("PLIMTOR_DEMO_SCALE");
  // PLIMTOR_DEMO_SKY=1: the levels' sky, fog and grading; PLIMTOR_DEMO_SMOOTH=0: no edge smoothing.
  plat::DemoSceneOptions options;
  const char* sky = std::getenv("PLIMTOR_DEMO_SKY");
  options.atmosphere = sky && std::string(sky) == "1";
  // PLIMTOR_DEMO_DENSE=1: the red box made of many cells, =every: casting from every cell
  // (see DemoSceneOptions::denseBox).
  const char* dense = std::getenv("PLIMTOR_DEMO_DENSE");
  options.denseBox = dense && (std::string(dense) == "1" || std::string(dense) == "every");
  options.denseBoxCastsEveryCell = dense && std::string(dense) == "every";
  const char* smooth = std::getenv("PLIMTOR_DEMO_SMOOTH");
  plat::QualitySettings::edgeSmoothing() = !(smooth && std::string(smooth) == "0");
  // PLIMTOR_DEMO_UNWARMED: a file for the program mixes drawn that the warm-up had not made.
  std::vector<std::string> unwarmed;
  const char* unwarmedPath = std::getenv("PLIMTOR_DEMO_UNWARMED");
  if (unwarmedPath) options.unwarmedDraws = &unwarmed;
  // PLIMTOR_DEMO_FRAMES: how many frames to draw (4 when unset).
  const char* frames = std::getenv("PLIMTOR_DEMO_FRAMES");
  // PLIMTOR_DEMO_COMPILES: a file for what the software rasteriser compiled: the count made
  // before the first frame, then the name of each one made after.
  const char* compilesPath = std::getenv("PLIMTOR_DEMO_COMPILES");
  // PLIMTOR_DEMO_SHOWN: a file for what the X window shows once the frames are drawn, where
  // the screenshot is what the last frame drew.
  const char* shownPath = std::getenv("PLIMTOR_DEMO_SHOWN");
  if (shownPath) options.afterFrames = [shownPath] { EXPECT_TRUE(plat::test::SaveWindowAsShown(shownPath)); };
  // PLIMTOR_DEMO_ALTERNATE=1: even and odd frames differ in the world's background (red, green)
  // and in the panel's colour (blue, yellow), so a picture tells which frame each came from.
  const char* alternate = std::getenv("PLIMTOR_DEMO_ALTERNATE");
  const bool alternating = alternate && std::string(alternate) == "1";
  // PLIMTOR_DEMO_SHOT_FRAME: a file for the number of the frame the screenshot was taken in.
  const char* shotFramePath = std::getenv("PLIMTOR_DEMO_SHOT_FRAME");
  // PLIMTOR_DEMO_SHOT_AT: when the screenshot is due, in frames after the first (the last when unset).
  if (const char* at = std::getenv("PLIMTOR_DEMO_SHOT_AT")) options.screenshotFrame = std::atoi(at);
  // PLIMTOR_DEMO_COVER=N: in the frames before the Nth an opaque cyan interface covers the screen
  // and the main camera says so, as under a loading overlay.
  const char* cover = std::getenv("PLIMTOR_DEMO_COVER");
  const int coveredFrames = cover ? std::atoi(cover) : 0;
  int shotFrame = -1;
  size_t madeAhead = 0;
  options.beforeFrame = [&](int frame) {
    if (frame == 0) madeAhead = plat::test::DriverProgramsMade().size();
    if (shotFrame < 0 && std::filesystem::exists(out)) shotFrame = frame - 1;
    const bool odd = frame % 2 == 1;
    if (alternating && plat::Camera::main())
      plat::Camera::main()->backgroundColor = odd ? plat::Color(0, 1, 0, 1) : plat::Color(1, 0, 0, 1);
    if (coveredFrames > 0 && plat::Camera::main()) {
      const bool covering = frame < coveredFrames;
      plat::Camera::main()->coversScreen = covering;
      plat::UiDrawList& ui = plat::UiDrawList::Current();
      ui.Clear();
      ui.screenSize = {float(plat::Screen::width()), float(plat::Screen::height())};
      if (covering) ui.AddQuad(plat::UiRect{0, 0, ui.screenSize.x, ui.screenSize.y}, plat::UiRect{0, 0, 1, 1}, glm::vec4(0, 1, 1, 1));
    }
    if (shownPath || alternating) {
      // An interface panel, drawn last in every frame: magenta, a colour the scene has nowhere.
      const glm::vec4 colour = !alternating ? glm::vec4(1, 0, 1, 1) : odd ? glm::vec4(1, 1, 0, 1) : glm::vec4(0, 0, 1, 1);
      plat::UiDrawList& ui = plat::UiDrawList::Current();
      ui.Clear();
      ui.screenSize = {float(plat::Screen::width()), float(plat::Screen::height())};
      ui.AddQuad(plat::UiRect{ui.screenSize.x * 0.1f, ui.screenSize.y * 0.75f, ui.screenSize.x * 0.4f, ui.screenSize.y * 0.1f},
                 plat::UiRect{0, 0, 1, 1}, colour);
    }
  };
  EXPECT_EQ(plat::RunDemoScreenshot(out, 540, 960, frames ? std::atoi(frames) : 4,
                                    scale ? float(std::atof(scale)) : 1.0f, options),
            0);
  if (shotFramePath) {
    if (shotFrame < 0 && std::filesystem::exists(out)) shotFrame = (frames ? std::atoi(frames) : 4) - 1;
    std::ofstream(shotFramePath) << shotFrame << "\n";
  }
  if (unwarmedPath) {
    std::ofstream file(unwarmedPath);
    for (const std::string& mix : unwarmed) file << mix << "\n";
  }
  if (compilesPath) {
    const std::vector<std::string> made = plat::test::DriverProgramsMade();
    std::ofstream file(compilesPath);
    file << "ahead " << madeAhead << "\n";
    for (size_t i = madeAhead; i < made.size(); ++i) file << made[i] << "\n";
  }
}
