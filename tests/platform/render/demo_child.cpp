// Runs the demo screenshot in this process; the screenshot test starts it under a virtual
// display. Disabled so a plain test run never opens a window.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/demo_scene.h"
#include "platform/render/render_settings.h"

TEST(RenderDemoChild, DISABLED_WritesScreenshot) {
  const char* out = std::getenv("PLIMTOR_DEMO_PNG");
  ASSERT_NE(out, nullptr) << "set PLIMTOR_DEMO_PNG to the file to write";
  // PLIMTOR_DEMO_SCALE: a screen resolution as a share of the window (1 when unset).
  const char* scale = std::getenv("PLIMTOR_DEMO_SCALE");
  // PLIMTOR_DEMO_SKY=1: the levels' sky, fog and grading; PLIMTOR_DEMO_SMOOTH=0: no edge smoothing.
  plat::DemoSceneOptions options;
  const char* sky = std::getenv("PLIMTOR_DEMO_SKY");
  options.atmosphere = sky && std::string(sky) == "1";
  const char* smooth = std::getenv("PLIMTOR_DEMO_SMOOTH");
  plat::QualitySettings::edgeSmoothing() = !(smooth && std::string(smooth) == "0");
  EXPECT_EQ(plat::RunDemoScreenshot(out, 540, 960, 4, scale ? float(std::atof(scale)) : 1.0f, options), 0);
}
