// A canvas that expands fits the whole reference rectangle on every screen shape.
#include <gtest/gtest.h>

#include "platform/render/screen.h"
#include "platform/ui/canvas.h"

namespace {
struct ExpandCase {
  plat::Vec2 screen;
  float scale;
  plat::Vec2 canvas;  // the screen in canvas units
};

const ExpandCase kCases[] = {
    {{1080, 1920}, 1.0f, {1080, 1920}},
    {{540, 960}, 0.5f, {1080, 1920}},
    {{700, 500}, 500.0f / 1920, {700 * 1920.0f / 500, 1920}},    // landscape: height decides
    {{450, 1000}, 450.0f / 1080, {1080, 1000 * 1080.0f / 450}},  // very tall: width decides
};

class CanvasExpand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(CanvasExpand, TheReferenceRectangleFitsTheScreen) {
  const ExpandCase& c = GetParam();
  const float scale = plat::Canvas::ExpandScaleFor(c.screen, plat::Canvas::kReferenceResolution);
  EXPECT_NEAR(scale, c.scale, 1e-5);
  const plat::Vec2 canvas = c.screen / scale;
  EXPECT_NEAR(canvas.x, c.canvas.x, 0.05);
  EXPECT_NEAR(canvas.y, c.canvas.y, 0.05);
  EXPECT_GE(canvas.x + 0.05f, 1080);
  EXPECT_GE(canvas.y + 0.05f, 1920);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasExpand, ::testing::ValuesIn(kCases));

TEST(CanvasExpandDegenerate, AnEmptyScreenKeepsScaleOne) {
  EXPECT_EQ(plat::Canvas::ExpandScaleFor({0, 500}, plat::Canvas::kReferenceResolution), 1.0f);
}
}  // namespace
