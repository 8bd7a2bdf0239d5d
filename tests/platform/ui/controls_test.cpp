/*
 * Checks that toggles, dropdowns and sliders keep their value, their look and their notifications
 * in step, whether the change comes from the pointer or from code. Each control has a setter that
 * notifies and one that does not; both update what is drawn, and only the first reaches listeners
 * and named handlers. Values out of range are clamped before they are stored, and setting a
 * dropdown to the value it already has reports nothing. Pointer tests build their controls on the
 * fixture's canvas and run frames so that the presses are handled.
 */
#include <gtest/gtest.h>

#include "platform/core/handlers.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_automation.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

class Controls : public UiFixture {
 protected:
  // The mark lies over the middle of the toggle, where the tests click, so it is taken out of the
  // press search and the toggle's own image is hit. Without a group the toggle switches
  // independently.
  Toggle* AddToggle(const std::string& name, Vec2 pos, ToggleGroup* group = nullptr) {
    UiImage* img = AddImage(name, nullptr, {80, 80}, pos);
    UiImage* mark = AddImage(name + "Mark", img->gameObject(), {60, 60});
    mark->raycastTarget = false;
    auto* t = img->gameObject()->AddComponent<Toggle>();
    t->graphic = Ref<Graphic>(mark);
    if (group) t->SetGroup(group);
    return t;
  }
};

TEST_F(Controls, ClickFlipsAToggleAndNotifies) {
  Toggle* t = AddToggle("Sound", {0, 0});
  std::vector<bool> seen;
  t->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  Click(CentreOf(t->GetComponent<RectTransform>()));
  Click(CentreOf(t->GetComponent<RectTransform>()));
  // A new toggle is off, so the first click reports true and the second false.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(t->graphic->tint.a, 0.0f);  // the mark hides while off
}

TEST_F(Controls, SetIsOnWithoutNotifyChangesSilently) {
  Toggle* t = AddToggle("Tab", {0, 0});
  int events = 0, handlerCalls = 0;
  HandlerRegistry::Register("UiTest.TabChanged", [&](const HandlerCall& c) {
    ++handlerCalls;
    // Holds because the only notifying call in this test switches the toggle on; the silent
    // changes must not get here.
    EXPECT_TRUE(c.BoolArg(0));
  });
  t->onValueChangedHandlers = {"UiTest.TabChanged"};
  t->onValueChanged.Add([&](bool) { ++events; });
  t->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(t->graphic->tint.a, 1.0f);
  EXPECT_EQ(events, 0);
  // Switched off silently first, so that the next call is a real change to report.
  t->SetIsOnWithoutNotify(false);
  t->SetIsOn(true);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(handlerCalls, 1);
}

TEST_F(Controls, GroupKeepsOneOn) {
  GameObject* g = engine.scene().CreateObject("Group", canvasObject);
  auto* group = g->AddComponent<ToggleGroup>();
  Toggle* a = AddToggle("A", {-200, 0}, group);
  Toggle* b = AddToggle("B", {0, 0}, group);
  Toggle* c = AddToggle("C", {200, 0}, group);
  Frame();  // the group's first frame switches the first toggle on
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->isOn());

  // Counts only the times this toggle is told it went off, which shows that the group notifies the
  // toggle it switches off on a click.
  int aOff = 0;
  a->onValueChanged.Add([&](bool on) { aOff += on ? 0 : 1; });
  Click(CentreOf(b->GetComponent<RectTransform>()));
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(aOff, 1);

  // Clicking the one that is on keeps it on.
  Click(CentreOf(b->GetComponent<RectTransform>()));
  EXPECT_TRUE(b->isOn());

  // Silently turning one on turns the others off silently too.
  c->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(aOff, 1);
}

TEST_F(Controls, DropdownChoosesAndRefreshesItsCaption) {
  RectTransform* rt = AddRect("ABChangeDropdown", nullptr, {400, 80});
  rt->gameObject()->AddComponent<UiImage>();
  RectTransform* label = AddRect("Label", rt->gameObject(), {400, 80});
  auto* caption = label->gameObject()->AddComponent<Text>();
  // Lets presses on the caption reach the dropdown's image beneath it.
  caption->raycastTarget = false;
  auto* d = rt->gameObject()->AddComponent<Dropdown>();
  d->captionText = Ref<Text>(caption);
  d->AddOptions({"Zero", "One", "Two"});
  EXPECT_EQ(caption->text(), "Zero");

  std::vector<int> seen;
  d->onValueChanged.Add([&](int v) { seen.push_back(v); });
  d->SetValueWithoutNotify(2);
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(caption->text(), "Two");
  EXPECT_TRUE(seen.empty());

  // 99 becomes 2, the last index, which is already the value, so no event follows. Then -3 becomes
  // 0, a real change, and listeners receive the clamped 0 rather than -3.
  d->SetValue(99);  // clamped into the options
  EXPECT_EQ(d->value(), 2);
  EXPECT_TRUE(seen.empty());
  d->SetValue(-3);
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(seen, (std::vector<int>{0}));

  // Writing to the options directly does not touch the caption; it keeps the old text until it is
  // refreshed.
  d->options[0] = "Renamed";
  EXPECT_EQ(caption->text(), "Zero");
  d->RefreshShownValue();
  EXPECT_EQ(caption->text(), "Renamed");
}

TEST_F(Controls, DropdownListOpensAndAnItemClickChooses) {
  RectTransform* rt = AddRect("Choice", nullptr, {400, 80});
  rt->gameObject()->AddComponent<UiImage>();
  auto* d = rt->gameObject()->AddComponent<Dropdown>();
  d->AddOptions({"Red", "Green", "Blue"});
  Click(CentreOf(rt));
  ASSERT_TRUE(d->isExpanded());
  // List items are named by index and text, counted from 0, so item 1 is the second option.
  EXPECT_EQ(ClickButton(engine.scene(), "Item 1: Green"), ClickResult::Clicked);
  EXPECT_EQ(d->value(), 1);
  EXPECT_FALSE(d->isExpanded());

  // A press outside the list closes it without choosing.
  Click(CentreOf(rt));
  ASSERT_TRUE(d->isExpanded());
  Click({10, 10});
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 1);
}

struct SliderCase {
  float min, max, set, expect;
  bool whole;
};

class SliderClamp : public UiFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderClamp, ValueStaysInRange) {
  const SliderCase& c = GetParam();
  auto* s = AddRect("Slider", nullptr, {400, 40})->gameObject()->AddComponent<Slider>();
  // The limits are set before the value because SetValue clamps against those in force when it is
  // called.
  s->minValue = c.min;
  s->maxValue = c.max;
  s->wholeNumbers = c.whole;
  s->SetValue(c.set);
  EXPECT_FLOAT_EQ(s->value(), c.expect);
}

// Covers values inside, above and below the range, a range below zero, and rounding of 3.6 to 4
// for whole numbers. NaN is neither below nor above a limit, so ordinary comparisons would let it
// through; it has to end up as 0.
INSTANTIATE_TEST_SUITE_P(Ranges, SliderClamp,
                         ::testing::Values(SliderCase{0, 1, 0.5f, 0.5f, false}, SliderCase{0, 1, 3, 1, false},
                                           SliderCase{0, 1, -2, 0, false}, SliderCase{-1, 0, -0.25f, -0.25f, false},
                                           SliderCase{-1, 0, -5, -1, false}, SliderCase{0, 10, 3.6f, 4, true},
                                           SliderCase{0, 1, std::nanf(""), 0, false}));

TEST_F(Controls, SliderMovesItsFillAndFollowsThePointer) {
  RectTransform* area = AddRect("Slider", nullptr, {400, 40});
  area->gameObject()->AddComponent<UiImage>();
  RectTransform* fill = AddRect("Fill", area->gameObject(), {0, 0});
  // Both horizontal anchors start at the left edge, so the fill has no width. The slider then
  // moves the right one to the value's share of the range: 0.25 puts it a quarter along.
  fill->anchorMin = {0, 0};
  fill->anchorMax = {0, 1};
  auto* s = area->gameObject()->AddComponent<Slider>();
  s->fillRect = Ref<RectTransform>(fill);
  std::vector<float> seen;
  s->onValueChanged.Add([&](float v) { seen.push_back(v); });
  s->SetValueWithoutNotify(0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_TRUE(seen.empty());

  // Pressing three quarters along the bar sets 0.75 at once.
  UiRect r = area->screenRect();
  MouseButton({r.x + r.width * 0.75f, r.y + r.height * 0.5f}, true);
  Frame();
  EXPECT_NEAR(s->value(), 0.75f, 1e-3f);
  // The pointer has left the bar, but a drag that began on it goes on steering the value.
  MouseMove({r.x + r.width * 2, r.y});  // dragging past the end clamps
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  MouseButton({r.x + r.width * 2, r.y}, false);
  Frame();
  // One event for 0.75 and one for 1; neither the silent change nor the release adds another.
  ASSERT_EQ(seen.size(), 2u);
}

}  // namespace
