// The screen navigator on a small scene of its own.
#include <gtest/gtest.h>

#include "flow/m_menu.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace {
// Checks how M_Menu shows, orders and remembers screens, using nineteen empty objects under one
// parent in place of real ones. A choice has five slots, with -1 for an empty one. Tests make a
// choice and then read it back in two ways: Order lists the active screens in sibling order, and
// Selection returns the slots themselves.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    plat::GameObject* list = engine.scene().CreateObject("Screens");
    menu = engine.scene().CreateObject("M_Menu")->AddComponent<M_Menu>();
    for (int i = 0; i < 19; ++i) {
      plat::GameObject* s = engine.scene().CreateObject("Scene_" + std::to_string(i), list);
      s->SetActive(false);
      menu->Scenes_00.emplace_back(s);
    }
    engine.Frame(1.0f / 120);
  }
  std::vector<int> Order() const {
    std::vector<int> order;
    for (plat::GameObject* c : menu->Screen(0)->parent()->children()) {
      // Dropping the six characters of "Scene_" leaves the number, so Scene_14 yields 14. The
      // names given in SetUp must keep that prefix.
      if (c->activeSelf()) order.push_back(std::stoi(c->name().substr(6)));
    }
    return order;
  }
  plat::Engine engine;
  M_Menu* menu = nullptr;
};
}  // namespace

TEST_F(MenuTest, ChooseSceneHidesTheOthersAndOrdersBackToFront) {
  menu->ChooseScene(4, 6, 14, 13, 18);
  EXPECT_EQ(Order(), (std::vector<int>{4, 6, 14, 13, 18}));
  menu->ChooseScene(9, 13, -1, -1, -1);
  EXPECT_EQ(Order(), (std::vector<int>{9, 13}));
  // The whole previous set of five is remembered, so going back restores both the screens and
  // their order.
  EXPECT_EQ(menu->PreviousSceneIndexes, (std::array<int, 5>{4, 6, 14, 13, 18}));
  menu->GoToPreviousScene();
  EXPECT_EQ(Order(), (std::vector<int>{4, 6, 14, 13, 18}));
}

// With no animation time, earlier screens stay active. The newly chosen 3 is placed ahead of them
// among the siblings, hence 3, 0, 4, 6.
TEST_F(MenuTest, WithoutAnimationTimeNothingIsHidden) {
  menu->animationTime = 0;
  menu->ChooseScene(0, 4, 6, -1, -1);
  menu->ChooseScene(3, -1, -1, -1, -1);
  EXPECT_EQ(Order(), (std::vector<int>{3, 0, 4, 6}));
}

// Back empties the last filled slot, and Multiple fills the one after it.
TEST_F(MenuTest, BackAndMultipleFollowTheFilledSlots) {
  menu->ChooseScene(0, 4, 6, -1, -1);
  menu->GoToBackScene();
  EXPECT_EQ(M_Menu::Selection(), (std::array<int, 5>{0, 4, -1, -1, -1}));
  menu->ChooseSceneMultiple(7);
  EXPECT_EQ(M_Menu::Selection(), (std::array<int, 5>{0, 4, 7, -1, -1}));
  menu->ChooseScene(0, -1, -1, -1, -1);
  menu->GoToBackScene();  // one shown: nothing
  EXPECT_EQ(M_Menu::Selection(), (std::array<int, 5>{0, -1, -1, -1, -1}));
  menu->ChooseScene(0, -1, 2, -1, -1);
  menu->ChooseSceneMultiple(5);  // a gap: nothing
  menu->GoToBackScene();
  EXPECT_EQ(M_Menu::Selection(), (std::array<int, 5>{0, -1, 2, -1, -1}));
  menu->ChooseScene(1, 2, 3, 4, 5);
  menu->ChooseSceneMultiple(6);  // five shown: nothing
  EXPECT_EQ(M_Menu::Selection(), (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST_F(MenuTest, ScreenDurationCountsFromTheLastChoice) {
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 120);
  // 60 frames of 1/120 make 0.5 seconds. The tolerance leaves room for the frame already run in
  // SetUp, about 0.008.
  EXPECT_NEAR(menu->ScreenDuration, 0.5f, 0.02f);
  menu->ChooseScene(1, -1, -1, -1, -1);
  EXPECT_EQ(menu->ScreenDuration, 0.0f);
}
