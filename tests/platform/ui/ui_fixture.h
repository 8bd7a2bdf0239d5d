#pragma once
// A scene with one screen canvas (1080 x 1920 unless a test changes the screen), the input and
// interface systems in the frame, and helpers to add rectangles and press the screen.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace plat::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Screen::ResetToHeadless();
    Input::Reset();
    UiEventSystem::Instance().Reset();
    engine.AddSystem(&input, InputSystem::kSystemOrder);
    engine.AddSystem(&ui, UiSystem::kSystemOrder);
    canvasObject = engine.scene().CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override {
    Input::Reset();
    UiEventSystem::Instance().Reset();
    Screen::ResetToHeadless();
  }

  // A rectangle of this size at this anchored position, centred anchors and pivot.
  RectTransform* AddRect(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0}) {
    GameObject* o = engine.scene().CreateObject(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  UiImage* AddImage(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0}) {
    return AddRect(name, parent, size, pos)->gameObject()->AddComponent<UiImage>();
  }
  void Frame() { engine.Frame(1.0f / 120); }
  // The screen point at the centre of a rectangle.
  static Vec2 CentreOf(const RectTransform* rt) {
    UiRect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // Mouse and touch events for the next frame.
  void MouseButton(Vec2 p, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(p.x);
    e.button.y = int(p.y);
    input.Enqueue(e);
  }
  void MouseMove(Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(p.x);
    e.motion.y = int(p.y);
    input.Enqueue(e);
  }
  // Press and release within one frame, then run it.
  void Click(Vec2 p) {
    MouseButton(p, true);
    MouseButton(p, false);
    Frame();
  }

  Engine engine;
  InputSystem input{false};
  UiSystem ui;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace plat::test
