// Words standing in the world give way to the interface counters they would cross, and a world
// object pinned behind an interface rectangle stands where the rectangle is on any screen shape.
#include <optional>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "platform/ui/world_behind_interface.h"
#include "platform/ui/world_label_keep_out.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

class KeepOutTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    eye = engine.scene().CreateObject("Eye");
    camera = eye->AddComponent<Camera>();
    label = engine.scene().CreateObject("Row")->AddComponent<TextMesh>();
    label->SetText("40");
    label->transform().SetPosition({0, 0, 10});  // straight ahead: the middle of the screen
  }
  // A keep-out rectangle on the canvas, centred anchors, in canvas units.
  RectTransform* KeepOut(Vec2 size, Vec2 pos) {
    RectTransform* rt = AddRect("Counter", nullptr, size, pos);
    rt->gameObject()->AddComponent<WorldLabelKeepOut>();
    return rt;
  }
  bool Drawn() {
    DrawQueue queue;
    queue.Collect(*camera);
    return !queue.transparent.empty();
  }

  GameObject* eye = nullptr;
  Camera* camera = nullptr;
  TextMesh* label = nullptr;
};

TEST_F(KeepOutTest, ALabelUnderACounterIsLeftOutAndDrawsAgainOnceClear) {
  ASSERT_TRUE(Drawn());
  RectTransform* counter = KeepOut({300, 200}, {0, 0});
  EXPECT_TRUE(label->HiddenFrom(*camera));
  EXPECT_FALSE(Drawn());
  counter->SetAnchoredPosition({0, 800});  // the top of the screen, away from the label
  EXPECT_FALSE(label->HiddenFrom(*camera));
  EXPECT_TRUE(Drawn());
  // The label moves up under the counter with the camera's view of it.
  label->transform().SetPosition({0, 10 * std::tan(glm::radians(30.0f)) * 800 / 960, 10});
  EXPECT_FALSE(Drawn());
}

TEST_F(KeepOutTest, OnlyShownCountersWithSomethingToShowKeepLabelsOut) {
  RectTransform* counter = KeepOut({300, 200}, {0, 0});
  Text* count = counter->gameObject()->AddComponent<Text>();
  count->SetText("");  // no coins picked up yet
  EXPECT_TRUE(Drawn());
  count->SetText("7");
  EXPECT_FALSE(Drawn());
  counter->gameObject()->SetActive(false);  // its screen is hidden
  EXPECT_TRUE(Drawn());
  counter->gameObject()->SetActive(true);
  counter->GetComponent<WorldLabelKeepOut>()->SetEnabled(false);
  EXPECT_TRUE(Drawn());
}

TEST_F(KeepOutTest, TheScreenBoxFollowsTheGlyphsAndALabelBehindTheCameraIsNotJudged) {
  UiRect box;
  ASSERT_TRUE(label->ScreenBox(*camera, box));
  // Centred on the screen (1080 x 1920), a few dozen pixels across for a 1-unit glyph at 10.
  EXPECT_NEAR(box.x + box.width / 2, 540, 2);
  EXPECT_NEAR(box.y + box.height / 2, 960, 40);
  EXPECT_GT(box.width, 20);
  EXPECT_LT(box.width, 300);
  KeepOut({1080, 1920}, {0, 0});
  label->transform().SetPosition({0, 0, -10});
  EXPECT_FALSE(label->ScreenBox(*camera, box));
  EXPECT_FALSE(label->HiddenFrom(*camera));
}

// Ranked labels that would cross on the screen: one is drawn, the higher rank, else the nearer.
class RankedLabels : public KeepOutTest {
 protected:
  TextMesh* Label(const std::string& text, Vec3 at, std::optional<int> rank) {
    TextMesh* t = engine.scene().CreateObject(text)->AddComponent<TextMesh>();
    t->SetText(text);
    t->transform().SetPosition(at);
    if (rank) t->gameObject()->AddComponent<WorldLabelRank>()->rank = *rank;
    return t;
  }
  void SetUp() override {
    KeepOutTest::SetUp();
    label->gameObject()->AddComponent<WorldLabelRank>();  // "40", rank 0, straight ahead at 10
  }
  // What each label does this frame, as the draw queue sees it.
  bool Shown(const TextMesh* t) { return !t->HiddenFrom(*camera); }
};

TEST_F(RankedLabels, TheHigherRankIsDrawnWhereTwoCrossAndTheOtherReturnsOnceClear) {
  TextMesh* best = Label("0 Mt.", {0.3f, 0.2f, 12}, 1);  // further away, but the player's best
  EXPECT_TRUE(Shown(best));
  EXPECT_FALSE(Shown(label));
  Frame();
  best->transform().SetPosition({0, 6, 12});  // well above the row now
  Frame();
  EXPECT_TRUE(Shown(best));
  EXPECT_TRUE(Shown(label));
}

TEST_F(RankedLabels, OfEqualRankTheNearerStandsInFrontAndIsDrawn) {
  TextMesh* far = Label("50", {0.2f, 0.3f, 14}, 0);
  TextMesh* nearer = Label("2x", {-0.2f, 0.1f, 6}, 0);
  EXPECT_TRUE(Shown(nearer));
  EXPECT_FALSE(Shown(label));
  EXPECT_FALSE(Shown(far));
  // Gone from view, the nearest no longer takes the room: the next in line shows.
  nearer->gameObject()->SetActive(false);
  EXPECT_TRUE(Shown(label));
  EXPECT_FALSE(Shown(far));
}

TEST_F(RankedLabels, ALabelHiddenByACounterTakesNoRoomAndUnrankedLabelsAreNotJudged) {
  TextMesh* best = Label("0 Mt.", {0.3f, 0.2f, 12}, 1);
  TextMesh* free = Label("go!", {0.1f, 0, 11}, std::nullopt);
  Frame();
  EXPECT_TRUE(Shown(free));  // crosses both, gives way to neither
  EXPECT_FALSE(Shown(label));
  // A counter over the best's end of the pair only: the best is left out, the row shows.
  UiRect box;
  ASSERT_TRUE(best->ScreenBox(*camera, box));
  UiRect row;
  ASSERT_TRUE(label->ScreenBox(*camera, row));
  const float from = row.x + row.width + 2, to = box.x + box.width + 10;
  ASSERT_GT(to, from + 10);
  KeepOut({to - from, 1920}, {(from + to) / 2 - 540, 0});  // canvas and screen share their pixels here
  Frame();  // counters are judged afresh each frame
  EXPECT_FALSE(Shown(best));
  EXPECT_TRUE(Shown(label));
}

TEST_F(RankedLabels, ALabelMovedWithinTheFrameIsJudgedWhereItIsNow) {
  TextMesh* best = Label("0 Mt.", {0.3f, 0.2f, 12}, 1);
  EXPECT_FALSE(Shown(label));
  label->transform().SetPosition({0, -6, 10});  // no frame between
  EXPECT_TRUE(Shown(label));
  EXPECT_TRUE(Shown(best));
}

class PinnedBehindInterface : public KeepOutTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PinnedBehindInterface, StandsBehindTheRectanglesCentre) {
  Screen::SetSize(GetParam().first, GetParam().second);
  // Anchored to the top-right corner, as the coin counters are.
  RectTransform* spot = AddRect("Spot", nullptr, {110, 110});
  spot->anchorMin = spot->anchorMax = {1, 1};
  spot->SetAnchoredPosition({-215, -260});
  GameObject* pile = engine.scene().CreateObject("Pile", eye);
  pile->transform().SetLocalPosition({-0.3f, 1.9f, 4.5f});
  pile->AddComponent<WorldBehindInterface>()->target = Ref<RectTransform>(spot);
  Frame();
  const Vec3 p = camera->WorldToScreenPoint(pile->transform().position());
  const Vec2 c = CentreOf(spot);
  EXPECT_NEAR(p.x, c.x, 1);
  EXPECT_NEAR(float(Screen::height()) - p.y, c.y, 1);
  EXPECT_NEAR(p.z, 4.5f, 1e-3f);  // at its own distance from the camera
}

INSTANTIATE_TEST_SUITE_P(Screens, PinnedBehindInterface,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{700, 500}, std::pair{450, 1000}));

}  // namespace
}  // namespace plat::test
