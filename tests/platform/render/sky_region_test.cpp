/*
 * Checks that the rectangle from SkyAboveHorizon encloses each sampled pixel that SkyUpAt counts
 * as looking up. The fixture's camera supplies an inverse view-projection with the translation
 * removed, and both functions take that same matrix, so the per-pixel answer serves as the
 * reference for the rectangle. Further tests pin the extent for a level view and the results for a
 * matrix holding NaNs and for a viewport without width.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sky_region.h"

using namespace plat;

namespace {
struct SkyRegionFixture : ::testing::Test {
  Engine engine;
  Camera* cam = nullptr;
  void SetUp() override {
    Screen::SetSize(540, 960);
    cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({3, 9.3f, 8.4f});  // the translation plays no part
  }
  void TearDown() override { Screen::ResetToHeadless(); }
  Mat4 InverseViewProjection() const {
    Mat4 view = cam->worldToCameraMatrix();
    // Column 3 holds the translation in glm's column-major layout; with it cleared, the inverse
    // turns screen points into directions from the eye, wherever the camera stands.
    view[3] = Vec4(0, 0, 0, 1);
    return glm::inverse(cam->projectionMatrix() * view);
  }
};
}  // namespace

// Every pixel of the viewport whose view direction looks up lies inside the rectangle, and a
// view with none gets none: the rest is the horizon colour the camera clears to.
TEST_F(SkyRegionFixture, HoldsEveryPixelThatLooksUp) {
  struct Case {
    Vec3 euler;
    const char* what;
    int expectUp;  // -1 none, 1 all, 0 some
  };
  const Case cases[] = {
      {{35, 0, 0}, "the game's view down on the road", -1},
      {{0, 0, 0}, "level: the top half", 0},
      {{-60, 0, 0}, "up at the sky", 1},
      {{10, 25, 40}, "tilted and rolled", 0},
      {{5, 0, 90}, "on its side: the horizon runs up the screen", 0},
      {{89, 0, 0}, "straight down", -1},
  };
  const PixelRect viewport{20, 10, 500, 900};
  for (const Case& c : cases) {
    cam->transform().SetEulerAngles(c.euler);
    const Mat4 inverse = InverseViewProjection();
    PixelRect rect;
    const bool any = SkyAboveHorizon(inverse, viewport, rect);
    int up = 0, outside = 0, total = 0;
    for (int y = viewport.y; y < viewport.y + viewport.height; y += 7)
      for (int x = viewport.x; x < viewport.x + viewport.width; x += 7) {
        // The added half aims at the pixel's centre: x = 20 gives 0.5 / 500 * 2 - 1 = -0.998, just
        // inside the left edge.
        const Vec2 ndc((x + 0.5f - viewport.x) / viewport.width * 2 - 1, (y + 0.5f - viewport.y) / viewport.height * 2 - 1);
        ++total;
        if (SkyUpAt(inverse, ndc) <= 0) continue;
        ++up;
        // Without a rectangle each upward pixel counts as outside, and the short circuit keeps the
        // unfilled rect from being read. The right and top edges are exclusive.
        outside += !any || x < rect.x || x >= rect.x + rect.width || y < rect.y || y >= rect.y + rect.height;
      }
    EXPECT_EQ(outside, 0) << c.what;
    if (c.expectUp < 0) {
      EXPECT_FALSE(any) << c.what;
      EXPECT_EQ(up, 0) << c.what;
    } else if (c.expectUp > 0) {
      EXPECT_EQ(up, total) << c.what;
      EXPECT_EQ(rect, viewport) << c.what;
    } else {
      ASSERT_TRUE(any) << c.what;
      EXPECT_GT(up, 0) << c.what;
      EXPECT_LT(up, total) << c.what;
    }
    if (any) {
      EXPECT_GE(rect.x, viewport.x) << c.what;
      EXPECT_GE(rect.y, viewport.y) << c.what;
      EXPECT_LE(rect.x + rect.width, viewport.x + viewport.width) << c.what;
      EXPECT_LE(rect.y + rect.height, viewport.y + viewport.height) << c.what;
    }
  }
}

TEST_F(SkyRegionFixture, LevelViewCoversTheTopHalfOnly) {
  cam->transform().SetEulerAngles({0, 0, 0});
  PixelRect rect;
  ASSERT_TRUE(SkyAboveHorizon(InverseViewProjection(), {0, 0, 540, 960}, rect));
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.width, 540);
  EXPECT_NEAR(rect.y, 480, 2);  // y up from the bottom, as GL counts
  EXPECT_EQ(rect.y + rect.height, 960);
}

TEST_F(SkyRegionFixture, NoDirectionGetsTheWholeViewport) {
  PixelRect rect;
  // The scalar constructor fills only the diagonal, but NaN spreads through any product it enters.
  const Mat4 broken(std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(SkyAboveHorizon(broken, {0, 0, 100, 50}, rect));
  EXPECT_EQ(rect, (PixelRect{0, 0, 100, 50}));
  // Zero width leaves no pixels to cover, so the answer is false even with a usable matrix.
  EXPECT_FALSE(SkyAboveHorizon(Mat4(1.0f), {0, 0, 0, 50}, rect));
}
