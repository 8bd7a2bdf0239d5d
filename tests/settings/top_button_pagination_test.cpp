// The tabs over a page view of five pages in three groups (1, 3 and 1 pages), driven by a real
// drag of the view: the marked tab, its clickability and the dots shown follow the view.
#include <gtest/gtest.h>

#include "../platform/ui/ui_fixture.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/toggle.h"
#include "settings/top_button_pagination.h"

namespace {

using namespace plat;

class PaginationTest : public plat::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RectTransform* view = AddRect("Pages", nullptr, {1000, 800});
    view->gameObject()->AddComponent<UiImage>();
    RectTransform* content = AddRect("Content", view->gameObject(), {0, 0});
    for (int i = 0; i < 5; ++i) AddImage("Page" + std::to_string(i), content->gameObject(), {0, 0});
    snap = view->gameObject()->AddComponent<ScrollSnap>();
    snap->content = Ref<RectTransform>(content);
    for (int i = 0; i < 5; ++i) {
      auto* dot = AddImage("Dot" + std::to_string(i), nullptr, {30, 30}, {0, -500})->gameObject()->AddComponent<Toggle>();
      snap->pageToggles.push_back(Ref<Toggle>(dot));
    }
    for (int k = 0; k < 3; ++k) {
      tabs[k] = AddImage("Tab" + std::to_string(k), view->gameObject(), {200, 80}, {-300.0f + 300 * k, 350})
                    ->gameObject()->AddComponent<Toggle>();
    }
    pagination = view->gameObject()->AddComponent<TopButtonPagination>();
    pagination->TogglePageIndexes = {0, 1, 4};
    Frame();
  }
  void Settle() {
    for (int i = 0; i < 240; ++i) Frame();
  }
  // A slow drag of the view by dx screen pixels over 60 frames, as the interface hands it over.
  void Drag(float dx) {
    const Vec2 start{540, 960};
    PointerEventData e{1, start, start, {0, 0}};
    snap->OnBeginDrag(e);
    for (int i = 1; i <= 60; ++i) {
      e.delta = {dx / 60, 0};
      e.position += e.delta;
      snap->OnDrag(e);
      Frame();
    }
    snap->OnEndDrag(e);
    Frame();
  }
  int MarkedTab() const {
    int marked = -1;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(tabs[k]->interactable, !tabs[k]->isOn()) << k;
      if (tabs[k]->isOn()) {
        EXPECT_EQ(marked, -1) << "two tabs marked";
        marked = k;
      }
    }
    return marked;
  }
  std::vector<float> ShownDots() const {
    std::vector<float> xs;
    for (const auto& d : snap->pageToggles) {
      if (d->gameObject()->activeSelf()) xs.push_back(d->transform().localPosition().x);
    }
    return xs;
  }

  ScrollSnap* snap = nullptr;
  Toggle* tabs[3] = {};
  TopButtonPagination* pagination = nullptr;
};

TEST_F(PaginationTest, TheTabsAreTheTogglesUnderTheViewAndTheFirstGroupStartsMarked) {
  ASSERT_EQ(pagination->TogglesTop.size(), 3u);
  EXPECT_EQ(pagination->Toggles.size(), 5u);
  EXPECT_EQ(MarkedTab(), 0);
  EXPECT_EQ(ShownDots(), std::vector<float>{0});
}

TEST_F(PaginationTest, DraggingIntoAnotherGroupMovesTheMarkAndTheDots) {
  Drag(-600);  // slowly, more than half a page: page 1, the second group
  Settle();
  EXPECT_EQ(snap->targetPage(), 1);
  EXPECT_EQ(MarkedTab(), 1);
  EXPECT_EQ(ShownDots(), (std::vector<float>{-40, 0, 40}));
  for (int i = 0; i < 3; ++i) {  // on to the last page: the last group
    Drag(-600);
    Settle();
  }
  EXPECT_EQ(snap->targetPage(), 4);
  EXPECT_EQ(MarkedTab(), 2);
  EXPECT_EQ(ShownDots(), std::vector<float>{0});
}

TEST_F(PaginationTest, ATabSendsTheViewToItsGroupsFirstPage) {
  tabs[2]->SetIsOn(true);
  EXPECT_EQ(snap->targetPage(), 4);
  EXPECT_EQ(MarkedTab(), 2);
  tabs[1]->SetIsOn(true);
  Settle();
  EXPECT_EQ(snap->targetPage(), 1);
  EXPECT_EQ(snap->currentPage(), 1);
  EXPECT_EQ(MarkedTab(), 1);
  // A dot within the group keeps its tab.
  snap->pageToggles[3]->SetIsOn(true);
  EXPECT_EQ(snap->targetPage(), 3);
  EXPECT_EQ(MarkedTab(), 1);
}

}  // namespace
