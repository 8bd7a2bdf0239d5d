// The prompt's press area: a mouse press or a touch on it opens driving and stays a driving
// finger; a press on an ordinary button stays the button's.
#include <gtest/gtest.h>

#include "flow/driving_press_area.h"
#include "platform/core/engine.h"
#include "platform/core/handlers.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/touch_gestures.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace {

// Feeds mouse presses through the real input and interface systems and checks two results: whether
// the control's handler ran, and whether the press counts as a finger on the road. Input, screen,
// time and the event system are shared by the process, so they are reset to keep a press held in
// one test out of the next.
class DrivingPressAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    plat::Screen::ResetToHeadless();
    plat::Input::Reset();
    plat::UiEventSystem::Instance().Reset();
    engine.AddSystem(&input, plat::InputSystem::kSystemOrder);
    engine.AddSystem(&ui, plat::UiSystem::kSystemOrder);
    plat::GameObject* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<plat::Canvas>();
    // Counts the calls, so a test can tell one opening from none or from two.
    plat::HandlerRegistry::Register("Test.OpenDriving", [this](const plat::HandlerCall&) { ++opened; });
  }
  void TearDown() override {
    plat::Input::Reset();
    plat::UiEventSystem::Instance().Reset();
  }
  template <class Control>
  Control* Add(const char* name, plat::Vec2 size, plat::Vec2 at) {
    // Looks the canvas up by name, so it has to exist before a control is added; SetUp creates it.
    plat::GameObject* o = engine.scene().CreateObject(name, engine.scene().Find("Canvas"));
    auto* rt = o->AddComponent<plat::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    o->AddComponent<plat::UiImage>();
    auto* c = o->AddComponent<Control>();
    // Every control gets the same handler, so any difference between the tests comes from the
    // control's type alone.
    c->onPointerDownHandlers = {"Test.OpenDriving"};
    return c;
  }
  void Frame() { engine.Frame(1.0f / 120); }

  plat::Engine engine;
  plat::InputSystem input{false};
  plat::UiSystem ui;
  int opened = 0;
};

TEST_F(DrivingPressAreaTest, APressOnTheAreaOpensDrivingAndKeepsDriving) {
  Add<DrivingPressArea>("Area", {1080, 1920}, {0, 0});
  // The point is the middle of a 1080 by 1920 area, well inside the control.
  plat::Input::FeedMouseButton(0, true, {540, 960});
  // Handles the press directly, without an engine frame, so the finger count can be checked at the
  // very moment of the press.
  plat::UiEventSystem::Instance().Process(engine.scene());
  EXPECT_EQ(opened, 1);
  // The same frame: the press counts as a finger on the road, not as the interface's.
  EXPECT_EQ(plat::TouchGestures::FingerCount(), 1);
  Frame();
  EXPECT_EQ(plat::TouchGestures::FingerCount(), 1);
}

// The counterpart with the same size, place and press: the handler still runs once, but the button
// keeps the press, so no finger is left for driving.
TEST_F(DrivingPressAreaTest, APressOnAnOrdinaryButtonStaysTheButtons) {
  Add<plat::Button>("Button", {1080, 1920}, {0, 0});
  plat::Input::FeedMouseButton(0, true, {540, 960});
  plat::UiEventSystem::Instance().Process(engine.scene());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(plat::TouchGestures::FingerCount(), 0);
}
}  // namespace
