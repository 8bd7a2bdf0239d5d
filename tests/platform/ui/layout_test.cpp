/*
 * Checks how anchors, pivots, offsets and the canvas scale turn into rectangles, and in what order
 * images reach the draw list. Tests set up a RectTransform, then compare its rect, in canvas
 * units, or its screenRect, in pixels. Local and anchored positions have y up, while screen
 * rectangles start at the top left with y down, so expected values often flip a sign. The numbers
 * rest on a 1080 x 1920 screen at scale 1 unless a test resizes it, and layout is read back
 * without running a frame.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// A match of 0 follows the width, 1 the height, and values between blend the two; scale is the
// expected pixels per canvas unit.
struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
};

// Takes the parameter through the interface because UiFixture already is a gtest fixture, and
// TestWithParam would bring in a second Test base.
class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, MatchesWidthHeightOrABlendInLogSpace) {
  const ScaleCase& c = GetParam();
  Screen::SetSize(int(c.screen.x), int(c.screen.y));
  canvas->matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  EXPECT_NEAR(canvas->size().x, c.screen.x / c.scale, 1e-2f);
  EXPECT_NEAR(canvas->size().y, c.screen.y / c.scale, 1e-2f);
}

// At 2160 x 960 the ratios to 1080 x 1920 are 2 and 0.5, and their even blend in log space is 1,
// where a plain average would give 1.25. At 720 x 1920 it is the square root of 2/3, about 0.8165.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{{1080, 1920}, 0, 1}, ScaleCase{{540, 960}, 0, 0.5f},
                                           ScaleCase{{1080, 2340}, 0, 1}, ScaleCase{{1080, 2340}, 1, 2340.0f / 1920},
                                           ScaleCase{{2160, 960}, 0.5f, 1}, ScaleCase{{720, 1920}, 0.5f, 0.81650f}));

TEST_F(UiFixture, StretchedRectangleKeepsItsOffsetsFromTheParentEdges) {
  RectTransform* rt = AddRect("Panel", nullptr, {0, 0});
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // Offsets are measured from the anchors, so the anchors are set first. The width becomes 1080 -
  // 10 - 30 = 1040 and the height 1920 - 20 - 40 = 1860.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_NEAR(rt->rect().width(), 1040, 1e-3f);
  EXPECT_NEAR(rt->rect().height(), 1860, 1e-3f);
  ExpectRect(rt->screenRect(), 10, 40, 1040, 1860);  // 40 from the top edge

  // A taller screen stretches it and the offsets stay.
  Screen::SetSize(1080, 2340);
  ExpectRect(rt->screenRect(), 10, 40, 1040, 2280);
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3f);
}

TEST_F(UiFixture, PivotAndAnchorAtTheTopLeftCorner) {
  RectTransform* rt = AddRect("Badge", nullptr, {200, 80});
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  // Up is positive, so -100 is 100 below the top edge where the anchor sits.
  rt->SetAnchoredPosition({50, -100});
  ExpectRect(rt->screenRect(), 50, 100, 200, 80);
  // Moving the pivot moves the rectangle around the same anchored point.
  rt->pivot = {1, 0};
  ExpectRect(rt->screenRect(), 50 - 200, 100 - 80, 200, 80);
}

TEST_F(UiFixture, NestedRectanglesFollowTheParentsPositionAndScale) {
  RectTransform* parent = AddRect("Parent", nullptr, {400, 400}, {100, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  RectTransform* child = AddRect("Child", parent->gameObject(), {50, 50});
  child->anchorMin = child->anchorMax = {1, 0.5f};
  child->pivot = {1, 0.5f};
  child->SetAnchoredPosition({0, 0});
  // The parent's centre is at x 540 + 100 = 640 and its 400 units are doubled, so its left edge is
  // at 640 - 400 = 240. The child's 50 units also become 100 pixels, ending at 1040.
  ExpectRect(parent->screenRect(), 240, 560, 800, 800);
  ExpectRect(child->screenRect(), 940, 910, 100, 100);  // flush with the parent's right edge
}

TEST_F(UiFixture, CanvasScaleShrinksEverythingOnASmallerScreen) {
  Screen::SetSize(540, 960);
  RectTransform* rt = AddRect("Box", nullptr, {100, 100}, {100, 100});
  // At half scale, 100 units are 50 pixels: the centre moves from (270, 480) to (320, 430), and
  // the box is 50 wide.
  ExpectRect(rt->screenRect(), 320 - 25, 430 - 25, 50, 50);
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* rt = AddRect("Coin", nullptr, {10, 10});
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->SetAnchoredPosition({10, 10});
  EXPECT_NEAR(rt->transform().localPosition().x, -540 + 10, 1e-3f);
  EXPECT_NEAR(rt->transform().localPosition().y, -960 + 10, 1e-3f);

  rt->transform().SetLocalPosition({0, 0, 5});  // a tween of the local position would do this
  EXPECT_NEAR(rt->anchoredPosition().x, 540, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 960, 1e-3f);

  // The anchored position is what a resized parent keeps.
  Screen::SetSize(1080, 2340);
  // The result is dropped; the call asks for the layout at the new height before the local
  // position is read. The bottom anchor is now at -1170, which gives -210.
  rt->rect();
  EXPECT_NEAR(rt->transform().localPosition().y, -1170 + 960, 1e-3f);
  EXPECT_EQ(rt->transform().localPosition().z, 5);
}

TEST_F(UiFixture, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
  RectTransform* rt = AddRect("Bar", nullptr, {0, 50});
  rt->anchorMin = {0.25f, 0.5f};
  rt->anchorMax = {0.75f, 0.5f};
  // Axis 0 is the width. The anchors span half of 1080, so sizeDelta must be 300 - 540 = -240 for
  // the sum to be 300.
  rt->SetSizeWithCurrentAnchors(0, 300);
  EXPECT_NEAR(rt->sizeDelta.x, 300 - 540, 1e-3f);
  EXPECT_NEAR(rt->rect().width(), 300, 1e-3f);
}

TEST_F(UiFixture, DrawListFollowsSiblingOrderAndSkipsInactiveObjects) {
  UiImage* back = AddImage("Back", nullptr, {100, 100});
  back->color = {1, 0, 0, 1};
  UiImage* front = AddImage("Front", nullptr, {100, 100});
  front->color = {0, 0, 1, 1};
  UiImage* hidden = AddImage("Hidden", nullptr, {100, 100});
  hidden->color = {0, 1, 0, 1};
  hidden->gameObject()->SetActive(false);
  // Active but fully transparent, so it must add no vertices either.
  UiImage* clear = AddImage("Clear", nullptr, {100, 100});
  clear->color = {1, 1, 1, 0};

  UiDrawList list;
  UiSystem::BuildDrawList(engine.scene(), list);
  ASSERT_EQ(list.vertices.size(), 12u);  // two quads as triangle pairs
  EXPECT_EQ(list.vertices.front().color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(list.vertices.back().color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(list.screenSize, glm::vec2(1080, 1920));

  front->transform().SetSiblingIndex(0);
  // The same list is passed again and must be rebuilt, not added to: otherwise its first vertex
  // would still be the red one.
  UiSystem::BuildDrawList(engine.scene(), list);
  EXPECT_EQ(list.vertices.front().color, glm::vec4(0, 0, 1, 1));
}

TEST_F(UiFixture, CanvasesDrawInSortingOrder) {
  GameObject* overlay = engine.scene().CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  // Added before the other image, so its place at the end of the list comes from the canvas order
  // and not from the order the images were made in.
  AddImage("OnTop", overlay, {10, 10})->color = {0, 1, 0, 1};
  AddImage("Below", nullptr, {10, 10})->color = {1, 0, 0, 1};
  UiDrawList list;
  UiSystem::BuildDrawList(engine.scene(), list);
  ASSERT_FALSE(list.vertices.empty());
  EXPECT_EQ(list.vertices.back().color, glm::vec4(0, 1, 0, 1));
}

}  // namespace
