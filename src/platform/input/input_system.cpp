/*
 * Translates SDL events into Input's feed calls once per frame. It starts Input's new frame, then
 * handles queued events and, if polling is on, whatever SDL has waiting. Each event reaches Input
 * before the listeners, so a listener that queries Input sees that event already applied.
 */
#include "platform/input/input_system.h"

#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace plat {

void InputSystem::BeginFrame() {
  // Has to run before any event is fed, because it clears the one-frame flags those events set.
  Input::BeginFrame();
  for (const SDL_Event& event : queued_) {
    ProcessEvent(event);
    for (auto& listener : onEvent) listener(event);
  }
  queued_.clear();
  // Queued events are handled above this test, so input can be driven without SDL's event
  // subsystem running.
  if (!pumpSdlEvents_ || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ProcessEvent(event);
    for (auto& listener : onEvent) listener(event);
  }
}

void InputSystem::ProcessEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Without a current engine there is nothing to stop, and the quit event only goes on to the
      // listeners.
      if (Engine* engine = Engine::Current()) engine->RequestQuit(0);
      break;
    case SDL_MOUSEMOTION:
      // Touches also arrive as synthetic mouse events; the touch events count them already.
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMouseMove(MousePoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // Other buttons, such as the side ones, become -1, which FeedMouseButton rejects.
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, MousePoint(e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) Input::FeedMouseWheel({float(e.wheel.x), float(e.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Mouse clicks may come back as synthetic touches; the mouse events count them already.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL reports touches as fractions of the window from 0 to 1, so x = 0.5 on a 1080 pixel
      // wide screen becomes 540.
      Vec2 p{e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
      // Touch ids are per device; fold the device in so two devices never share a finger.
      int64_t id = int64_t(e.tfinger.fingerId) * 31 + int64_t(e.tfinger.touchId);
      if (id < 0) id = -id;  // negative ids are reserved for mouse, space and script fingers
      if (e.type == SDL_FINGERDOWN) Input::FeedFingerDown(id, FingerSource::Touch, p);
      else if (e.type == SDL_FINGERMOTION) Input::FeedFingerMove(id, p);
      else Input::FeedFingerUp(id, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A key kept down makes SDL send more SDL_KEYDOWN events; only the first is a press.
      if (e.key.repeat) break;
      Input::FeedKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    // Typed text comes apart from key events because layout and input methods decide the
    // characters; several events in a frame are appended in order.
    case SDL_TEXTINPUT:
      Input::FeedText(e.text.text);
      break;
    default:
      break;
  }
}

Key InputSystem::KeyFromSdl(SDL_Keycode code) {
  // The offset carries over, so SDLK_c, 2 past SDLK_a, gives Key::A + 2. Letters, digits and
  // function keys must therefore each stay consecutive and in this order in Key.
  if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Alpha0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE:
    // Sharing one Key lets code that handles Escape answer the back key as well.
    case SDLK_AC_BACK:  // the device's back key
      return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    default: return Key::None;
  }
}

}  // namespace plat
