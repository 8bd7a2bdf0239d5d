// Runs the demo screenshot in this process; the screenshot test starts it under a virtual
// display. Disabled so a plain test run never opens a window.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/render/demo_scene.h"

TEST(RenderDemoChild, DISABLED_WritesScreenshot) {
  const char* out = std::getenv("PLIMTOR_DEMO_PNG");
  ASSERT_NE(out, nullptr) << "set PLIMTOR_DEMO_PNG to the file to write";
  // PLIMTOR_DEMO_SCALE: a screen resolution as a share of the window (1 when unset).
  const char* scale = std::getenv("PLIMTOR_DEMO_SCALE");
  EXPECT_EQ(plat::RunDemoScreenshot(out, 540, 960, 4, scale ? float(std::atof(scale)) : 1.0f), 0);
}
