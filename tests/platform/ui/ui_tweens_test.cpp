/*
 * Checks tweens that change interface elements over time, and that debug panels draw through the
 * interface's draw list. The tests start tweens on images, texts and rectangles, then advance the
 * shared tween manager by chosen times, so the expected values can be worked out by hand. The
 * manager outlives a single test, which is why it is cleared after each one.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween_manager.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "ui_fixture.h"

using namespace plat;

namespace {

class UiTweens : public plat::test::UiFixture {
 protected:
  void TearDown() override {
    // Cleared while the targets' scene still exists, as the fixture's engine is destroyed only
    // after TearDown.
    Tweens().Clear();
    UiFixture::TearDown();
  }
};

TEST_F(UiTweens, FillAnchorAndSizeReachTheirEnds) {
  UiImage* img = AddImage("Bar", nullptr, {100, 10});
  img->SetFillAmount(0);
  RectTransform* rt = img->GetComponent<RectTransform>();
  DoFillAmount(*img, 1, 1).SetEase(Ease::Linear);
  DoAnchorPos(*rt, {200, -50}, 1).SetEase(Ease::Linear);
  DoSizeDelta(*rt, {300, 30}, 1).SetEase(Ease::Linear);
  Tweens().Update(0.5f, 0.5f);
  EXPECT_NEAR(img->fillAmount(), 0.5f, 1e-4f);
  EXPECT_NEAR(rt->anchoredPosition().x, 100, 1e-3f);
  EXPECT_NEAR(rt->sizeDelta.y, 20, 1e-3f);
  // This makes 1.1 s in total, past the one-second end, so the values must stop at their ends and
  // not overshoot.
  Tweens().Update(0.6f, 0.6f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_NEAR(rt->anchoredPosition().y, -50, 1e-3f);
  EXPECT_NEAR(rt->screenRect().width, 300, 1e-3f);
}

TEST_F(UiTweens, FadeAndColourOfImagesAndTexts) {
  UiImage* img = AddImage("Logo", nullptr, {100, 100});
  auto* text = AddRect("LoadingText", nullptr, {100, 100})->gameObject()->AddComponent<Text>();
  text->color = {0.2f, 0.4f, 0.6f, 1};
  DoFade(*img, 0, 1).SetEase(Ease::Linear);
  DoFade(*text, 0.5f, 1).SetEase(Ease::Linear);
  DoColor(*img, {0, 0, 0, 0}, 2).SetEase(Ease::Linear).SetDelay(5);  // later, not yet
  Tweens().Update(1.1f, 1.1f);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_FLOAT_EQ(img->color.r, 1);
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  EXPECT_FLOAT_EQ(text->color.b, 0.6f);  // only the alpha fades
}

TEST_F(UiTweens, DestroyedTargetEndsItsTween) {
  UiImage* img = AddImage("Gone", nullptr, {100, 100});
  Tween t = DoFillAmount(*img, 0, 1);
  engine.scene().Destroy(img->gameObject());
  Frame();  // destruction happens at the end of the frame
  Tweens().Update(0.5f, 0.5f);
  // Only about half of its one second has passed, so the tween ended because its target is gone.
  EXPECT_FALSE(t.IsActive());
}

TEST_F(UiTweens, DebugPanelsDrawThroughTheInterfaceList) {
  DebugOverlay overlay;
  int drawn = 0;
  int id = DebugPanels::Register("Variants", [&] { ++drawn; });
  UiDrawList list;
  overlay.Frame(1.0f / 60, list);  // a new window sizes itself unseen in its first frame
  list.Clear();
  overlay.Frame(1.0f / 60, list);
  // Taken out before the checks, because the callback refers to this test's locals and a failing
  // ASSERT would return with the panel still registered.
  DebugPanels::Unregister(id);
  EXPECT_EQ(drawn, 2);
  ASSERT_FALSE(list.batches.empty());
  EXPECT_TRUE(list.batches.back().clip);
  EXPECT_NE(list.batches.back().texture, nullptr);  // ImGui's font picture
  UiDrawList after;
  overlay.Frame(1.0f / 60, after);
  EXPECT_TRUE(after.empty());  // no panels, nothing drawn
}

}  // namespace
