/*
 * Builds a four-page scrolling view with one toggle per page and checks that direct calls, toggles
 * and pointer drags bring it to the right page. Mouse events are queued and take effect when a
 * frame runs, so a drag is a series of moves, each followed by a frame. The target page is known
 * once a request or release is handled, while the scroll position catches up over later frames, so
 * tests that read the position run those first.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

class ScrollSnapTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RectTransform* view = AddRect("Pages", nullptr, {1000, 800});
    view->gameObject()->AddComponent<UiImage>();
    RectTransform* content = AddRect("Content", view->gameObject(), {0, 0});
    for (int i = 0; i < 4; ++i) AddImage("Page" + std::to_string(i), content->gameObject(), {0, 0});
    snap = view->gameObject()->AddComponent<ScrollSnap>();
    snap->content = Ref<RectTransform>(content);
    for (int i = 0; i < 4; ++i) {
      // The dots stand at x -60, -20, 20 and 60, below the view's lower edge at -400, so a drag
      // from the screen's centre does not press one.
      auto* t = AddImage("Dot" + std::to_string(i), nullptr, {30, 30}, {-60.0f + 40 * i, -500})
                    ->gameObject()->AddComponent<Toggle>();
      snap->pageToggles.push_back(Ref<Toggle>(t));
    }
    snap->onPageSelected.Add([this](int p) { selected.push_back(p); });
    Frame();
  }
  void Settle() {
    for (int i = 0; i < 240; ++i) Frame();
  }
  // A drag by dx pixels over n frames, then the release.
  void Drag(float dx, int frames) {
    Vec2 start{540, 960};
    MouseButton(start, true);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      MouseMove(start + Vec2(dx * i / frames, 0));
      Frame();
    }
    MouseButton(start + Vec2(dx, 0), false);
    Frame();
  }
  bool OnlyToggleOn(int page) const {
    for (size_t i = 0; i < snap->pageToggles.size(); ++i) {
      if (snap->pageToggles[i]->isOn() != (int(i) == page)) return false;
    }
    return true;
  }

  ScrollSnap* snap = nullptr;
  std::vector<int> selected;
};

TEST_F(ScrollSnapTest, LaysOutPagesAndStartsOnTheStartingPage) {
  EXPECT_EQ(snap->pageCount(), 4);
  EXPECT_FLOAT_EQ(snap->pageWidth(), 1000);
  EXPECT_EQ(snap->currentPage(), 0);
  EXPECT_TRUE(OnlyToggleOn(0));
  auto* page2 = snap->content->gameObject()->children()[2]->GetComponent<RectTransform>();
  EXPECT_NEAR(page2->screenRect().x, 40 + 2000, 1e-3f);  // two page widths right of the view
}

TEST_F(ScrollSnapTest, GoToPageScrollsThereAndMovesTheToggles) {
  snap->GoToPage(2);
  EXPECT_EQ(snap->targetPage(), 2);
  EXPECT_TRUE(OnlyToggleOn(2));
  // The exact list also shows that the starting page was not reported as a selection during the
  // first frame.
  EXPECT_EQ(selected, (std::vector<int>{2}));
  Settle();
  EXPECT_FLOAT_EQ(snap->position(), -2000);
  EXPECT_EQ(snap->currentPage(), 2);
  snap->GoToPage(17);  // clamped to the last page
  EXPECT_EQ(snap->targetPage(), 3);
}

TEST_F(ScrollSnapTest, SlowDragSnapsToTheNearestPage) {
  Drag(-600, 60);  // more than half a page, slowly
  EXPECT_EQ(snap->targetPage(), 1);
  Settle();
  EXPECT_FLOAT_EQ(snap->position(), -1000);

  // The view rests at -1000, so this drag brings it to -700, still nearer to page 1 than to page
  // 0.
  Drag(300, 60);  // less than half a page back: stays
  EXPECT_EQ(snap->targetPage(), 1);
}

TEST_F(ScrollSnapTest, QuickSwipeTurnsOnePage) {
  // By distance alone a fifth of a page would fall back to page 0, but 200 pixels in 3 frames is
  // about 8000 pixels a second.
  Drag(-200, 3);
  EXPECT_EQ(snap->targetPage(), 1);
  EXPECT_TRUE(OnlyToggleOn(1));
}

TEST_F(ScrollSnapTest, DraggingPastTheFirstPageStaysOnIt) {
  Drag(700, 60);
  EXPECT_EQ(snap->targetPage(), 0);
  Settle();
  EXPECT_FLOAT_EQ(snap->position(), 0);
}

TEST_F(ScrollSnapTest, TurningAPageToggleOnSendsTheView) {
  snap->pageToggles[3]->SetIsOn(true);
  EXPECT_EQ(snap->targetPage(), 3);
  EXPECT_TRUE(OnlyToggleOn(3));
}

TEST_F(ScrollSnapTest, ReleaseChoiceTable) {
  // offset, velocity, page at drag start -> page
  struct Case {
    float offset, velocity;
    int start, expect;
  };
  // At rest the nearest page wins: -400 gives page 0 and -600 page 1. With speed the direction
  // decides: -1900 is nearest to page 2, yet moving right at 900 turns back to 1. The last two
  // cases are held at the end pages.
  for (Case c : {Case{-400, 0, 0, 0}, Case{-600, 0, 0, 1}, Case{-100, -900, 0, 1}, Case{-1900, 900, 2, 1},
                 Case{-2900, -5000, 3, 3}, Case{200, 5000, 0, 0}}) {
    EXPECT_EQ(snap->PageForRelease(c.offset, c.velocity, c.start), c.expect)
        << c.offset << " " << c.velocity << " " << c.start;
  }
}

TEST_F(ScrollSnapTest, DragThatStartsOnAButtonScrollsAndDoesNotClick) {
  int clicks = 0;
  auto* page1 = snap->content->gameObject()->children()[0];
  // Centred on the first page, the button lies under the point where Drag presses.
  UiImage* img = AddImage("PlayButton", page1, {400, 400});
  img->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  Drag(-600, 60);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(snap->targetPage(), 1);
}

}  // namespace
