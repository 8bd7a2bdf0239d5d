#pragma once
// Feeds Input from SDL at the start of every frame. It handles the input events only; every
// event (window, quit, input alike) is also handed to the listeners in `onEvent`, so the window
// and the debug overlay can see the same stream without pumping it twice. A quit event asks the
// engine to stop. In headless runs it does not touch SDL and only advances the input frame
// (script fingers, key presses).
#include <functional>
#include <vector>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/input/key.h"

namespace plat {

class InputSystem : public EngineSystem {
 public:
  // Before everything else in the input phase; the UI event system runs right after it.
  static constexpr int kSystemOrder = -1000;

  explicit InputSystem(bool pumpSdlEvents = true) : pumpSdlEvents_(pumpSdlEvents) {}

  void BeginFrame() override;

  // Translates one SDL event into Input calls (for callers that pump SDL themselves, inside
  // the input phase after Input::BeginFrame).
  void ProcessEvent(const SDL_Event& event);
  // Holds an event for the next frame's input phase, as if SDL had delivered it then (tests,
  // replays).
  void Enqueue(const SDL_Event& event) { queued_.push_back(event); }

  // Window points to screen pixels (a high-density display has more pixels than points).
  void SetPointerScale(Vec2 scale) { pointerScale_ = scale; }

  std::vector<std::function<void(const SDL_Event&)>> onEvent;

  static Key KeyFromSdl(SDL_Keycode code);

 private:
  Vec2 MousePoint(int x, int y) const { return {x * pointerScale_.x, y * pointerScale_.y}; }

  bool pumpSdlEvents_;
  std::vector<SDL_Event> queued_;
  Vec2 pointerScale_{1, 1};
};

}  // namespace plat
