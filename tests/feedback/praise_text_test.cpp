// Praise words: which obstacle passes earn one, where they drift, and what they vibrate.
#include <gtest/gtest.h>

#include "feedback/m_text_feedback.h"
#include "feedback/text_feedback_check.h"
#include "flow/m_prefabs.h"
#include "platform/core/engine.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/resources/resources.h"
#include "platform/physics/physics_types.h"
#include "platform/render/screen.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using plat::GameObject;

// Builds the least scene a praise word needs: the prefab table, a canvas with a container for the
// words, the feedback manager and a car carrying the obstacle check. Tests call the check's
// handlers or the manager directly, then step frames of 0.01 s.
class PraiseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    // Preferences, haptic calls and tweens live in process-wide instances, so what an earlier test
    // left there must be cleared before this one starts.
    plat::PrefStore::Instance().DeleteAll();
    plat::Haptics::Instance().ClearCalls();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    // Ties tweens to the engine's frames; without it the words would never rise, drift or fade in
    // these tests.
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
    GameObject* prefabs = engine.scene().CreateObject("M_Prefabs");
    prefabs->AddComponent<M_Prefabs>()->TextFeedbackPrefab = "ui/TextFeedback";
    GameObject* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<plat::RectTransform>();
    canvas->AddComponent<plat::Canvas>();
    GameObject* cont = engine.scene().CreateObject("TextFeedbackCont", canvas);
    cont->AddComponent<plat::RectTransform>();
    feedback = engine.scene().CreateObject("M_TextFeedback")->AddComponent<M_TextFeedback>();
    feedback->TextFeedbackCont = cont;
    feedback->CanvasRectTransform = canvas->GetComponent<plat::RectTransform>();

    car = engine.scene().CreateObject("Car");
    check = car->AddComponent<TextFeedbackCheck>();
    engine.Frame(0.01f);
  }
  void TearDown() override {
    // The tween manager outlives the fixture's engine, so tweens that point at this scene's
    // objects must go before the engine is destroyed.
    plat::TweenManager::Instance().KillAll();
    plat::PrefStore::Instance().DeleteAll();
  }

  plat::Collider* Marker(const char* tag) {
    GameObject* m = engine.scene().CreateObject(tag);
    m->SetTag(tag);
    auto* box = m->AddComponent<plat::BoxCollider>();
    box->SetTrigger(true);
    return box;
  }
  // Counts the words now in the container, including those still fading, not the total ever
  // created.
  int Praises() { return int(feedback->TextFeedbackCont->children().size()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.01f);
  }

  plat::Engine engine;
  M_TextFeedback* feedback = nullptr;
  GameObject* car = nullptr;
  TextFeedbackCheck* check = nullptr;
};

// A touch between leaving marker A and leaving marker B costs the praise. Marker B is switched off
// either way, and leaving it again while it is off must earn nothing.
TEST_F(PraiseTest, OnlyAPassWithoutATouchIsPraisedAndEachMarkerCountsOnce) {
  plat::Collider* entry = Marker("ObstacleHitCheckA");
  plat::Collider* exit = Marker("ObstacleHitCheckB");
  check->OnTriggerExit(*entry);
  check->OnCollisionEnter(plat::Collision{});
  check->OnTriggerExit(*exit);
  EXPECT_EQ(Praises(), 0);
  EXPECT_FALSE(exit->gameObject()->activeSelf());
  check->OnTriggerExit(*exit);  // the switched-off marker, left again
  EXPECT_EQ(Praises(), 0);

  // The next obstacle's entry clears the touch.
  check->OnTriggerExit(*Marker("ObstacleHitCheckA"));
  EXPECT_FALSE(check->isCrash());
  check->OnTriggerExit(*Marker("ObstacleHitCheckB"));
  ASSERT_EQ(Praises(), 1);
  const std::string word = feedback->TextFeedbackCont->children()[0]->GetComponent<plat::Text>()->text();
  const auto& words = M_TextFeedback::kRoadWords;
  EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
}

// The exit is reported even though no entry marker came before it, so the report does not hang on
// a clean pass.
TEST_F(PraiseTest, EveryExitIsReportedToTheRepairOfferWhenItIsOn) {
  int crossed = 0;
  plat::HandlerRegistry::Register("M_Repair.ObstacleCrossed", [&](const plat::HandlerCall&) { ++crossed; });
  check->OnTriggerExit(*Marker("ObstacleHitCheckB"));
  check->OnTriggerExit(*Marker("ObstacleHitCheckA"));  // entries are not reported
  EXPECT_EQ(crossed, check->isRepairRVOpen() ? 1 : 0);
  EXPECT_TRUE(check->isRepairRVOpen());  // the repair offer is a winning variant: always on
  // The registry keeps handlers after the test, and the one above holds a reference to the local
  // counter. Replacing it stops a later call from writing to a dead variable.
  plat::HandlerRegistry::Register("M_Repair.ObstacleCrossed", [](const plat::HandlerCall&) {});
}

// A word rises 500 units from -300 to 200, then drifts 300 up and 300 away from the centre.
// Starting at 101, a rise that shifts it 100 to the left still leaves it at 1, so the outward side
// stays the right.
TEST_F(PraiseTest, WordsDriftOutwardAndVibrateOnlyWithVibrationOn) {
  struct Case {
    float placedX;  // the rise moves it at most 100 across, so its side is certain
    bool vibration;
    float side;
  } cases[] = {{-200, true, -1}, {150, false, 1}, {101, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placedX);
    plat::Haptics::Instance().ClearCalls();
    plat::PrefStore::Instance().SetInt("HAPTIC", c.vibration ? 1 : 0);
    plat::Text* text = feedback->Create();
    ASSERT_NE(text, nullptr);
    // Drops the tweens Create started, so the word is moved just by the Animate call below, from a
    // known place.
    plat::TweenManager::Instance().KillAll();
    feedback->Animate(*text, {c.placedX, -300}, false);
    Frames(52);  // risen (the drift waits a quarter of a second)
    const plat::Vec3 risen = text->transform().localPosition();
    EXPECT_NEAR(risen.y, 200, 1);
    EXPECT_NEAR(risen.x, c.placedX, 100.5f);
    // Counts calls since the clearing above, so Create and Animate together may vibrate once, not
    // once each.
    EXPECT_EQ(plat::Haptics::Instance().Calls().size(), c.vibration ? 1u : 0u);
    // This ends 2.12 s after the start: past the 1.75 s life, so the alpha is zero, but before the
    // removal at 2.25 s, so the text can still be read.
    Frames(160);
    const plat::Vec3 end = text->transform().localPosition();
    // Multiplying by the side turns a drift to the left into a positive number, so one expectation
    // of 300 serves both directions.
    EXPECT_NEAR((end.x - risen.x) * c.side, 300, 1);
    EXPECT_NEAR(end.y - risen.y, 300, 1);
    EXPECT_NEAR(text->color.a, 0, 1e-4);
  }
}

TEST_F(PraiseTest, FadedWordsLeaveTheSceneSoLongPlayDoesNotPileThemUp) {
  // A word every 0.3 s for 6 s: each lives 1.75 s and goes half a second after its fade.
  size_t most = 0;
  for (int i = 0; i < 20; ++i) {
    ASSERT_NE(feedback->Create(), nullptr);
    Frames(30);
    most = std::max(most, feedback->TextFeedbackCont->children().size());
  }
  // A word stays 1.75 + 0.5 = 2.25 s, and 2.25 / 0.3 = 7.5, so about eight are present at once;
  // nine leaves one to spare.
  EXPECT_LE(most, 9u);
  // 2.5 s outlasts the 2.25 s of the last word, so the container must be empty while the running
  // total still says 20.
  Frames(250);
  EXPECT_EQ(Praises(), 0);
  EXPECT_EQ(feedback->praisesShown(), 20);
}

// In 0.3 s of real time the scaled clock moves 0.03 s. The bonus word has popped to full size by
// then, while the road word, which follows the scaled clock, is still below half.
TEST_F(PraiseTest, BonusPraiseKeepsItsPaceWhileTimeIsSlowed) {
  plat::Time::SetTimeScale(0.1f);
  plat::Text* text = feedback->CreateBonusLevelFeedback();
  ASSERT_NE(text, nullptr);
  const auto& words = M_TextFeedback::kBonusLevelWords;
  EXPECT_NE(std::find(words.begin(), words.end(), text->text()), words.end());
  plat::Text* road = feedback->Create();
  Frames(30);  // 0.3 s of real time
  EXPECT_NEAR(text->transform().localScale().x, 1, 0.05f);
  EXPECT_LT(road->transform().localScale().x, 0.5f);
  plat::Time::SetTimeScale(1);
}

TEST_F(PraiseTest, ANewWordTakesThePlaceOfTheOneStillFading) {
  plat::Text* first = feedback->CreateBonusLevelFeedback();
  // 0.4 s is well within the first word's life, so it is still showing when the second one
  // arrives.
  Frames(40);
  plat::Text* second = feedback->CreateBonusLevelFeedback();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // No frame runs after the second call, so the first word must be switched off within that call
  // rather than on a later update.
  EXPECT_FALSE(first->gameObject()->activeInHierarchy());
  EXPECT_TRUE(second->gameObject()->activeInHierarchy());
}

// Wherever a word starts, its whole box stays inside the praise area (below the top bar of
// buttons) for its whole rise and drift, on a tall and on a wide screen.
TEST_F(PraiseTest, WordsStayWholeInsideThePraiseArea) {
  GameObject* areaObject = engine.scene().CreateObject("PraiseArea", feedback->CanvasRectTransform->gameObject());
  auto* area = areaObject->AddComponent<plat::RectTransform>();
  // Stretches the area over the whole canvas; the offsets then take 20 units off each side and 200
  // off the top.
  area->anchorMin = {0, 0};
  area->anchorMax = {1, 1};
  area->SetOffsetMin({20, 0});
  area->SetOffsetMax({-20, -200});
  feedback->PraiseArea = area;
  struct Case {
    int width, height;
    plat::Vec2 placed;  // canvas units from the centre
  } cases[] = {{1080, 1920, {0, 96}}, {1080, 1920, {500, 900}}, {1920, 700, {-900, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    plat::Screen::SetSize(c.width, c.height);
    // The frame lets the layout take up the new screen size before the word is placed and the
    // area's rectangle is read.
    engine.Frame(0.01f);
    plat::Text* text = feedback->CreateBonusLevelFeedback();
    ASSERT_NE(text, nullptr);
    // A fixed text gives each case the same box, whichever word was picked.
    text->SetText("Great timing!");
    plat::TweenManager::Instance().KillAll();
    feedback->Animate(*text, c.placed, true);
    const plat::UiRect a = area->screenRect();
    // Samples every tenth frame for 2 s, which covers the rise and drift and ends before the word
    // would be removed at 2.25 s.
    for (int i = 0; i < 20; ++i) {
      Frames(10);
      const float scale = text->transform().localScale().x;
      if (scale < 0.999f) continue;  // still popping in: smaller than its box
      const plat::UiRect r = text->GetComponent<plat::RectTransform>()->screenRect();
      // One pixel of slack on each edge absorbs rounding.
      EXPECT_TRUE(r.x >= a.x - 1 && r.y >= a.y - 1 && r.x + r.width <= a.x + a.width + 1 &&
                  r.y + r.height <= a.y + a.height + 1)
          << "frame " << (i + 1) * 10 << ": [" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    }
  }
  // The screen size is shared by the whole process, so a later test would otherwise inherit the
  // wide screen.
  plat::Screen::ResetToHeadless();
}

}  // namespace
