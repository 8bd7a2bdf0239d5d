// Interface objects turn with their Transform: images and labels draw turned about their pivot,
// children turn with their parent, and a turned control takes presses on its turned rectangle.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/rotation.h"
#include "platform/ui/button.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

// The screen box around every vertex the interface draws now.
UiRect VertexBounds(const Scene& scene) {
  UiDrawList list;
  UiSystem::BuildDrawList(scene, list);
  Vec2 lo(1e9f), hi(-1e9f);
  for (const UiVertex& v : list.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Turn(GameObject* o, float degrees) { o->transform().SetLocalRotation(math::FromEuler(0, 0, degrees)); }

// The screen is 1080 x 1920 at scale 1: canvas units are pixels, the origin at (540, 960).
TEST(UiXformTest, AQuarterTurnMapsLocalAxesOntoTheScreenCounterClockwise) {
  const UiXform root = UiXform::Scaled({1, -1}, {540, 960});
  const UiXform turned = root.Child({100, 0}, {2, 2}, math::FromEuler(0, 0, 90));
  // Local x now points up the screen, local y to the left; twice as long.
  Vec2 p = turned.Apply({10, 0});
  EXPECT_NEAR(p.x, 640, 1e-3f);
  EXPECT_NEAR(p.y, 940, 1e-3f);
  p = turned.Apply({0, 10});
  EXPECT_NEAR(p.x, 620, 1e-3f);
  EXPECT_NEAR(p.y, 960, 1e-3f);
  const Vec2 back = turned.Inverse({620, 960});
  EXPECT_NEAR(back.x, 0, 1e-3f);
  EXPECT_NEAR(back.y, 10, 1e-3f);
  EXPECT_NEAR(turned.PixelsPerUnit(), 2, 1e-4f);
}

TEST(UiXformTest, ASpinAboutTheVerticalAxisNarrowsToAnEdgeAndCatchesNothing) {
  const UiXform root = UiXform::Scaled({1, -1}, {540, 960});
  const UiXform edge = root.Child({0, 0}, {1, 1}, math::FromEuler(0, 90, 0));
  EXPECT_NEAR(edge.ToScreen({-50, -50}, {100, 100}).width, 0, 1e-3f);
  EXPECT_FALSE(edge.Invertible());
}

TEST_F(UiFixture, AnImageTurnsAboutItsPivot) {
  UiImage* bar = AddImage("Needle", nullptr, {20, 200}, {0, 0});
  bar->GetComponent<RectTransform>()->pivot = {0.5f, 0};  // the needle's foot on the dial's centre
  Turn(bar->gameObject(), -90);                           // from pointing up to pointing right
  Frame();
  const UiRect r = VertexBounds(engine.scene());
  EXPECT_NEAR(r.x, 540, 1e-2f);
  EXPECT_NEAR(r.width, 200, 1e-2f);
  EXPECT_NEAR(r.y, 950, 1e-2f);
  EXPECT_NEAR(r.height, 20, 1e-2f);
}

TEST_F(UiFixture, ChildrenTurnWithTheirParent) {
  RectTransform* hub = AddRect("Hub", nullptr, {0, 0});
  AddImage("Tip", hub->gameObject(), {10, 10}, {0, 100});
  Turn(hub->gameObject(), 90);  // the tip swings from above the hub to its left
  Frame();
  const UiRect r = VertexBounds(engine.scene());
  EXPECT_NEAR(r.x + r.width * 0.5f, 440, 1e-2f);
  EXPECT_NEAR(r.y + r.height * 0.5f, 960, 1e-2f);
}

TEST_F(UiFixture, ATurnedLabelTurnsItsGlyphs) {
  ASSERT_TRUE(FontLibrary::Instance().EnsureLoaded()) << "fonts missing";
  Text* text = AddRect("Word", nullptr, {600, 100})->gameObject()->AddComponent<Text>();
  text->SetText("Perfect!");
  text->fontSize = 60;
  Frame();
  const UiRect flat = VertexBounds(engine.scene());
  ASSERT_GT(flat.width, flat.height * 2);
  Turn(text->gameObject(), 90);
  Frame();
  const UiRect upright = VertexBounds(engine.scene());
  EXPECT_NEAR(upright.height, flat.width, 1);
  EXPECT_NEAR(upright.width, flat.height, 1);
}

TEST_F(UiFixture, ATurnedButtonTakesPressesOnItsTurnedRectangleOnly) {
  int clicks = 0;
  UiImage* img = AddImage("Slanted", nullptr, {400, 40}, {0, 0});
  img->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  Turn(img->gameObject(), 45);
  // A corner of the box around the turned bar lies off the bar itself.
  Click({540 + 120, 960 + 120});
  EXPECT_EQ(clicks, 0);
  // Along the bar, up and to the right of its centre (screen y is down).
  Click({540 + 120, 960 - 120});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
