/*
 * Sends presses, scripted fingers and keys into a live canvas and checks which control receives
 * them and whether a click results. A press goes to the topmost graphic that catches presses,
 * moves up to a button on its parent if need be, and becomes a click when it is released over the
 * same button. A finger that lands on the interface stays out of the count in TouchGestures, which
 * is how the game tells driving from pressing. The tests also cover clicking by name and
 * collecting the visible texts, both of which pass over inactive objects.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/handlers.h"
#include "platform/input/touch_gestures.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

class ClickRouting : public UiFixture {
 protected:
  // The listener keeps the counter's address, so the counter has to live as long as the button can
  // be clicked.
  Button* AddButton(const std::string& name, Vec2 size, Vec2 pos, int* counter, GameObject* parent = nullptr) {
    UiImage* img = AddImage(name, parent, size, pos);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.Add([counter] { ++*counter; });
    return b;
  }
};

TEST_F(ClickRouting, TopmostButtonTakesTheClick) {
  int under = 0, over = 0;
  Button* a = AddButton("Under", {300, 300}, {0, 0}, &under);
  // Added later, so it lies above the first button where the two overlap.
  AddButton("Over", {100, 100}, {0, 0}, &over);
  Click(CentreOf(a->GetComponent<RectTransform>()));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  // Outside the small one but inside the big one.
  Click(CentreOf(a->GetComponent<RectTransform>()) + Vec2(120, 0));
  // The small button reaches 50 from the centre and the big one 150, so a point 120 to the side
  // belongs to the big one alone.
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
}

TEST_F(ClickRouting, AnImageAboveAButtonBlocksItUnlessItIsNoRaycastTarget) {
  int clicks = 0;
  Button* b = AddButton("Button", {200, 200}, {0, 0}, &clicks);
  // The cover has no button of its own; being an image that catches presses is enough to block
  // what lies below.
  UiImage* cover = AddImage("Cover", nullptr, {400, 400});
  Vec2 p = CentreOf(b->GetComponent<RectTransform>());
  Click(p);
  EXPECT_EQ(clicks, 0);
  cover->raycastTarget = false;
  Click(p);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRouting, PressOnALabelReachesTheButtonOnItsParent) {
  int clicks = 0;
  Button* b = AddButton("Button", {200, 100}, {0, 0}, &clicks);
  RectTransform* label = AddRect("Label", b->gameObject(), {200, 100});
  // The text covers the whole button and is hit first. It handles no clicks, so the press passes
  // to its parent.
  label->gameObject()->AddComponent<Text>()->SetText("Go");
  Click(CentreOf(label));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRouting, NonInteractableButtonIgnoresTheClickButStillCatchesThePress) {
  int top = 0, below = 0;
  AddButton("Below", {300, 300}, {0, 0}, &below);
  Button* b = AddButton("Top", {300, 300}, {0, 0}, &top);
  b->SetInteractable(false);
  Vec2 p = CentreOf(b->GetComponent<RectTransform>());
  // Held for a frame so that the finger count can be read before the release.
  MouseButton(p, true);
  Frame();
  EXPECT_EQ(TouchGestures::FingerCount(), 0);  // the press is the interface's
  MouseButton(p, false);
  Frame();
  EXPECT_EQ(top, 0);
  // The disabled button still shields the one below, so a press on it does not fall through.
  EXPECT_EQ(below, 0);
  EXPECT_EQ(b->GetComponent<UiImage>()->tint, b->disabledColor);
}

TEST_F(ClickRouting, PressOnAButtonIsNotADrivingFinger) {
  int clicks = 0;
  Button* b = AddButton("Button", {200, 200}, {0, 600}, &clicks);
  int downs = 0, ups = 0;
  b->onPointerDown.Add([&] { ++downs; });
  b->onPointerUp.Add([&] { ++ups; });

  MouseButton(CentreOf(b->GetComponent<RectTransform>()), true);
  Frame();
  // Input still counts the finger; only the gesture count leaves it out, because the press began
  // on a button.
  EXPECT_EQ(Input::fingerCount(), 1);
  EXPECT_EQ(TouchGestures::FingerCount(), 0);
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(b->isPressed());
  MouseButton(CentreOf(b->GetComponent<RectTransform>()), false);
  Frame();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  // The same finger on empty screen drives.
  MouseButton({540, 1800}, true);
  Frame();
  EXPECT_EQ(TouchGestures::FingerCount(), 1);
  MouseButton({540, 1800}, false);
  Frame();
  EXPECT_EQ(TouchGestures::FingerCount(), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRouting, ReleasingAwayFromTheButtonDoesNotClick) {
  int clicks = 0;
  Button* b = AddButton("Button", {200, 200}, {0, 0}, &clicks);
  Vec2 p = CentreOf(b->GetComponent<RectTransform>());
  MouseButton(p, true);
  Frame();
  // The button reaches 100 from its centre, so the release lands well outside it. No click may
  // follow, yet the pressed state has to clear.
  MouseMove(p + Vec2(400, 0));
  MouseButton(p + Vec2(400, 0), false);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ClickRouting, NamedHandlersRunWithTheButtonAsCaller) {
  std::vector<std::string> calls;
  GameObject* caller = nullptr;
  // The handlers refer to locals of this test, so these names are meant to be called only while it
  // runs.
  HandlerRegistry::Register("UiTest.First", [&](const HandlerCall& c) {
    calls.push_back("first");
    caller = c.caller;
  });
  HandlerRegistry::Register("UiTest.Second", [&](const HandlerCall&) { calls.push_back("second"); });
  int code = 0;
  Button* b = AddButton("Retry", {200, 200}, {0, 0}, &code);
  // Named handlers run in list order and in addition to the listener added in code, which still
  // counts its one click.
  b->onClickHandlers = {"UiTest.First", "UiTest.Second"};
  Click(CentreOf(b->GetComponent<RectTransform>()));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(caller, b->gameObject());
  EXPECT_EQ(code, 1);
}

TEST_F(ClickRouting, ClickButtonByNameHonoursActivityAndInteractable) {
  int clicks = 0;
  Button* b = AddButton("ButtonNoThanks", {200, 200}, {0, 0}, &clicks);
  EXPECT_EQ(ClickButton(engine.scene(), "ButtonNoThanks"), ClickResult::Clicked);
  EXPECT_EQ(clicks, 1);

  b->SetInteractable(false);
  EXPECT_EQ(ClickButton(engine.scene(), "ButtonNoThanks"), ClickResult::NotInteractable);
  EXPECT_EQ(clicks, 1);

  b->SetInteractable(true);
  // Interactable again but inactive: the search does not see the button at all, so the answer is
  // not found rather than not interactable.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(ClickButton(engine.scene(), "ButtonNoThanks"), ClickResult::NotFound);
  // An active object without a control gives a third answer, so a wrong name can be told from a
  // wrong kind of object.
  AddRect("JustAPanel", nullptr, {10, 10});
  EXPECT_EQ(ClickButton(engine.scene(), "JustAPanel"), ClickResult::NotAControl);
  EXPECT_EQ(clicks, 0 + 1);
}

TEST_F(ClickRouting, ClickButtonPicksTheActiveOneAmongNamesakes) {
  int hidden = 0, shown = 0;
  // The hidden one is created first, so a search that stopped at the first match would pick the
  // wrong button.
  Button* a = AddButton("Next", {100, 100}, {0, 0}, &hidden);
  a->gameObject()->SetActive(false);
  AddButton("Next", {100, 100}, {0, 300}, &shown);
  EXPECT_EQ(ClickButton(engine.scene(), "Next"), ClickResult::Clicked);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(shown, 1);
}

TEST_F(ClickRouting, ActiveTextsAreCollectedByObjectName) {
  RectTransform* a = AddRect("RetryText", nullptr, {300, 100});
  a->gameObject()->AddComponent<Text>()->SetText("Retry");
  RectTransform* b = AddRect("HiddenText", nullptr, {300, 100});
  b->gameObject()->AddComponent<Text>()->SetText("Secret");
  // There are two ways to be invisible: here the whole object is inactive, below only the text
  // component is disabled.
  b->gameObject()->SetActive(false);
  RectTransform* c = AddRect("OffText", nullptr, {300, 100});
  auto* off = c->gameObject()->AddComponent<Text>();
  off->SetText("Off");
  off->SetEnabled(false);
  std::map<std::string, std::string> texts;
  CollectActiveTexts(engine.scene(), texts);
  EXPECT_EQ(texts, (std::map<std::string, std::string>{{"RetryText", "Retry"}}));
}

}  // namespace

TEST_F(ClickRouting, ScriptFingersPressTheControlUnderThemLikeATouch) {
  int clicks = 0;
  Button* b = AddButton("Button", {200, 200}, {300, 0}, &clicks);
  const Vec2 on = CentreOf(b->GetComponent<RectTransform>());
  // The button spans 200 to 400 right of the middle, and 400 to the left of its centre is at -100,
  // outside it.
  Input::ScriptedTap(on - Vec2(400, 0));  // beside it
  // A tap takes one frame for the press and one for the release.
  Frame();
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(TouchGestures::FingerCount(), 0);
  Input::SetScriptedFingers(1, on);
  Frame();
  // Held on the button: the interface's press, not a driving finger.
  EXPECT_EQ(Input::fingerCount(), 1);
  EXPECT_EQ(TouchGestures::FingerCount(), 0);
  // Dropping to no fingers is the release; it happens over the button and so completes the click.
  Input::SetScriptedFingers(0);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRouting, AShortcutKeyClicksOnlyAShownButton) {
  int clicks = 0, other = 0;
  Button* b = AddButton("Button", {200, 200}, {0, 0}, &clicks);
  AddButton("Other", {100, 100}, {0, 300}, &other);
  // The button is already shown when its key is assigned, so it has to be hidden and shown again
  // for the key to count.
  b->shortcutKey = "Space";
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);  // the key is read when the button is shown
  Input::ScriptedKeyPress(Key::Space);
  Frame();
  Frame();  // held and released: one click
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other, 0);
  b->gameObject()->SetActive(false);
  // The same key does nothing while the button is hidden.
  Input::ScriptedKeyPress(Key::Space);
  Frame();
  EXPECT_EQ(clicks, 1);
}
