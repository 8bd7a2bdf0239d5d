// The dump's screen size is the one its rectangles and a script's finger points are measured in.
#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "platform/render/screen.h"

namespace {

class StateDumpScreen : public ::testing::Test {
 protected:
  void TearDown() override { plat::Screen::ResetToHeadless(); }
  static nlohmann::json Size() { return app::BuildStateDump()["screen_size"]; }
};

TEST_F(StateDumpScreen, HeadlessItIsTheReferenceSizeOrTheAskedWindowSize) {
  plat::Screen::ResetToHeadless();
  EXPECT_EQ(Size(), nlohmann::json::array({1080, 1920}));
  plat::Screen::SetSize(900, 500);  // --window-size without a window
  EXPECT_EQ(Size(), nlohmann::json::array({900, 500}));
}

TEST_F(StateDumpScreen, InAWindowItIsTheWindowsDrawableSizeAndFollowsAResize) {
  plat::Screen::SetWindowSize(540, 960);
  EXPECT_EQ(Size(), nlohmann::json::array({540, 960}));
  plat::Screen::SetWindowSize(450, 1000);
  EXPECT_EQ(Size(), nlohmann::json::array({450, 1000}));
}

TEST_F(StateDumpScreen, ALoweredResolutionInAWindowIsWhatTheInterfaceIsLaidOutFor) {
  plat::Screen::SetWindowSize(540, 960);
  plat::Screen::SetSize(432, 768);  // a phone drawing at 0.8 of its display
  EXPECT_EQ(Size(), nlohmann::json::array({432, 768}));
}

}  // namespace
