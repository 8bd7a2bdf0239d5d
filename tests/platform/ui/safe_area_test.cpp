// A safe area keeps its rectangle clear of the screen's covered edges, in canvas units whatever
// the canvas scale; a backdrop that bleeds still covers the whole screen from inside it.
#include <gtest/gtest.h>

#include "platform/ui/safe_area.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

class SafeAreaTest : public UiFixture {
 protected:
  void TearDown() override {
    Screen::SetSafeInsets({});
    UiFixture::TearDown();
  }
};

TEST_F(SafeAreaTest, InsetsByTheCoveredEdgesAndABleedingBackdropCoversTheScreen) {
  Screen::SetSize(540, 1170);  // half the reference width: canvas units are two pixels
  Screen::SetSafeInsets({90, 10, 60, 20});
  RectTransform* safe = AddRect("Screens", nullptr, {0, 0});
  auto* area = safe->gameObject()->AddComponent<SafeArea>();
  RectTransform* backdrop = AddRect("Backdrop", safe->gameObject(), {0, 0});
  auto* bleed = backdrop->gameObject()->AddComponent<SafeArea>();
  bleed->bleed = true;
  area->Apply();
  bleed->Apply();
  const UiRect r = safe->screenRect();
  EXPECT_NEAR(r.x, 20, 1e-2f);
  EXPECT_NEAR(r.y, 90, 1e-2f);
  EXPECT_NEAR(r.x + r.width, 540 - 10, 1e-2f);
  EXPECT_NEAR(r.y + r.height, 1170 - 60, 1e-2f);
  const UiRect b = backdrop->screenRect();
  EXPECT_NEAR(b.x, 0, 1e-2f);
  EXPECT_NEAR(b.y, 0, 1e-2f);
  EXPECT_NEAR(b.width, 540, 1e-2f);
  EXPECT_NEAR(b.height, 1170, 1e-2f);

  // The notch goes (a turn to a desktop window): the area follows at the next frame.
  Screen::SetSafeInsets({});
  Frame();
  EXPECT_NEAR(safe->screenRect().y, 0, 1e-2f);
  EXPECT_NEAR(safe->screenRect().height, 1170, 1e-2f);
}

}  // namespace
