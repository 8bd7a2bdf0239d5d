/*
 * Checks how a screen of one size is shown in a window of another, and how the static Screen keeps
 * its size as the window changes. The first half feeds PresentationFor() a table of sizes; the
 * second drives Screen through SetWindowSize(), SetSize() and SetResolution(). One test joins the
 * two by passing the resulting Screen sizes to PresentationFor().
 */
#include "platform/render/screen_presentation.h"

#include <gtest/gtest.h>

#include "platform/render/screen.h"

using namespace plat;

namespace {

// One row of the table: the screen, the window's drawable pixels and the window's size in points,
// then the expected results. Pointer scale is screen size over points, per axis: 864 / 540 = 1.6.
struct PresentationCase {
  const char* what;
  int screenW, screenH, drawableW, drawableH, pointsW, pointsH;
  bool offscreen;
  float pointerX, pointerY;
};

class Presentation : public testing::TestWithParam<PresentationCase> {};

TEST_P(Presentation, FillsTheWindowAndMapsPointsToScreenPixels) {
  const PresentationCase& c = GetParam();
  const ScreenPresentation p = PresentationFor(c.screenW, c.screenH, c.drawableW, c.drawableH, c.pointsW, c.pointsH);
  EXPECT_EQ(p.offscreen, c.offscreen);
  // The destination covers the whole drawable but is at least 1 x 1, which the minimised case with
  // its 0 x 0 drawable relies on.
  EXPECT_EQ(p.destination, (PixelRect{0, 0, std::max(1, c.drawableW), std::max(1, c.drawableH)}));
  EXPECT_FLOAT_EQ(p.pointerScale.x, c.pointerX);
  EXPECT_FLOAT_EQ(p.pointerScale.y, c.pointerY);
}

// Offscreen is expected just where screen and drawable sizes differ; density alone does not cause
// it, as 1080 x 1920 over 540 x 960 points shows. With zero points the divisor counts as 1, hence
// a scale of 540 and 960.
INSTANTIATE_TEST_SUITE_P(
    Cases, Presentation,
    testing::Values(PresentationCase{"window size", 540, 960, 540, 960, 540, 960, false, 1, 1},
                    PresentationCase{"half resolution", 270, 480, 540, 960, 540, 960, true, 0.5f, 0.5f},
                    PresentationCase{"0.8 truncated", 1024, 819, 1280, 1024, 1280, 1024, true, 0.8f, 819.0f / 1024},
                    PresentationCase{"high density, no resolution", 1080, 1920, 1080, 1920, 540, 960, false, 2, 2},
                    PresentationCase{"high density at 0.8", 864, 1536, 1080, 1920, 540, 960, true, 1.6f, 1.6f},
                    PresentationCase{"larger than the window", 2160, 3840, 1080, 1920, 1080, 1920, true, 2, 2},
                    PresentationCase{"minimised to nothing", 540, 960, 0, 0, 0, 0, true, 540, 960}),
    [](const testing::TestParamInfo<PresentationCase>& info) {
      // Test names may hold only letters, digits and underscores, so "0.8 truncated" becomes
      // "0_8_truncated". Descriptions must still differ after this, since duplicate names are
      // rejected.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

class ScreenResolution : public testing::Test {
 protected:
  // Screen's state is static, so it is reset on both sides of a test to keep sizes from leaking in
  // or out.
  void SetUp() override { Screen::ResetToHeadless(); }
  void TearDown() override { Screen::ResetToHeadless(); }
};

TEST_F(ScreenResolution, WithoutAWindowSetSizeOnlyChangesTheNumbers) {
  Screen::SetSize(720, 1280);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_FALSE(Screen::resolutionSet());
  Screen::ResetToHeadless();
  EXPECT_EQ(Screen::width(), Screen::kHeadlessWidth);
  EXPECT_EQ(Screen::height(), Screen::kHeadlessHeight);
}

TEST_F(ScreenResolution, WithoutAResolutionTheScreenFollowsTheWindow) {
  Screen::SetWindowSize(540, 960);
  EXPECT_EQ(Screen::width(), 540);
  Screen::SetWindowSize(800, 600);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_FALSE(Screen::resolutionSet());
}

TEST_F(ScreenResolution, ASetResolutionKeepsItsShareOfTheWindowOnResize) {
  Screen::SetWindowSize(1280, 1024);
  // 640 of 1280 and 512 of 1024 are a share of one half per axis, which turns 800 x 1000 into 400
  // x 500 below.
  Screen::SetResolution(640, 512, true);
  EXPECT_TRUE(Screen::resolutionSet());
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 512);
  Screen::SetWindowSize(800, 1000);  // a different shape: the picture still fills the window
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 500);
  EXPECT_EQ(Screen::windowWidth(), 800);
  const ScreenPresentation p =
      PresentationFor(Screen::width(), Screen::height(), Screen::windowWidth(), Screen::windowHeight(), 800, 1000);
  EXPECT_TRUE(p.offscreen);
  EXPECT_FLOAT_EQ(p.pointerScale.x, 0.5f);
  EXPECT_FLOAT_EQ(p.pointerScale.y, 0.5f);
}

TEST_F(ScreenResolution, ShrinkingTheWindowToNothingNeverGivesAZeroScreen) {
  Screen::SetWindowSize(1280, 1024);
  Screen::SetSize(640, 512);
  // Half of one pixel is less than a whole one, so the size is held at 1.
  Screen::SetWindowSize(1, 1);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  // The share has to come from the size that was asked for: taken from the 1 x 1 screen in the 1 x
  // 1 window it would be 1, and the screen would return at 1280 x 1024.
  Screen::SetWindowSize(1280, 1024);  // the share survives
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 512);
}

TEST_F(ScreenResolution, SettingTheWindowsOwnSizeGoesBackToFollowingIt) {
  Screen::SetWindowSize(1280, 1024);
  Screen::SetSize(1024, 819);
  ASSERT_TRUE(Screen::resolutionSet());
  // A size equal to the window's clears the set resolution rather than storing a share of 1.
  Screen::SetSize(1280, 1024);
  EXPECT_FALSE(Screen::resolutionSet());
  Screen::SetWindowSize(640, 480);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 480);
}

}  // namespace
