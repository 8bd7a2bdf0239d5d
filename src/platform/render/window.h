#pragma once
// The game window and its OpenGL context (SDL2, loaded through epoxy).
//
// Open() tries an OpenGL 3.3 core context; when the driver refuses, it retries once with Mesa's
// version override and then with OpenGL ES 3.0. Without a display or any usable context it logs
// why and returns false: the caller then runs headless (no window, no GL) instead of failing.
//
// The window reacts to the SDL events handed to HandleEvent: resizing updates Screen (its
// drawable size; a set resolution follows it, see Screen), F11
// toggles full screen, focus loss pauses (the app loop reads paused()), closing asks to quit.
#include <string>

#include "platform/math/types.h"

union SDL_Event;
struct SDL_Window;

namespace plat {

struct WindowSettings {
  std::string title = "Plimtor!";
  int width = 540;  // portrait, like the phone the game is made for
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // for benchmarks and tests that only read pixels back
  // Multisample anti-aliasing, retried without when the driver refuses. Off by default: the
  // renderer smooths edges in a last pass (QualitySettings::edgeSmoothing), which on software GL
  // costs a fraction of what even 2x multisampling does (every sample is depth-tested, blended
  // and resolved).
  int samples = 0;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Open(const WindowSettings& settings);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  bool isEs() const { return es_; }

  void HandleEvent(const SDL_Event& event);
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  // Waits for the display's refresh on each Present when on (falls back to off if unsupported).
  void SetVSync(bool on);
  bool vsync() const { return vsync_; }
  void Resize(int width, int height);

  // Shows the frame just drawn.
  void Present();

  bool focused() const { return focused_; }
  bool minimized() const { return minimized_; }
  // The game should not advance: the window lost focus or is minimised.
  bool paused() const { return !focused_ || minimized_; }
  bool closeRequested() const { return closeRequested_; }

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // The window's size in points, the unit of its pointer events.
  int pointsWidth() const { return pointsWidth_; }
  int pointsHeight() const { return pointsHeight_; }
  // Window points to screen pixels for the current Screen size (which a set resolution changes
  // without any window event): give it to InputSystem::SetPointerScale.
  Vec2 pointerScale() const;
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  bool CreateContext(const WindowSettings& settings);
  void UpdateSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlVideoStarted_ = false;
  bool es_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool focused_ = true;
  bool minimized_ = false;
  bool closeRequested_ = false;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int pointsWidth_ = 0, pointsHeight_ = 0;
};

}  // namespace plat
