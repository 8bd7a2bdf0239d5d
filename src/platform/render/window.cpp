/*
 * Owns SDL's video subsystem, one window and its OpenGL context from creation to teardown. Open
 * tries several kinds of context, then applies full screen and vsync and publishes the size; when
 * no attempt works it ends in Close, which leaves the object as if never opened. HandleEvent turns
 * SDL events into focus, minimise and close flags that the app loop polls, and Present shows each
 * finished frame. Sizes flow one way, from SDL into the members and on into Screen. Calls that
 * need a window return early without one, so a headless caller can still make them.
 */
#include "platform/render/window.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/render/gl_program.h"
#include "platform/render/screen.h"
#include "platform/render/screen_presentation.h"

namespace plat {

namespace {

enum class Flavour { Core33, Es30 };

// SDL keeps these attributes globally and reads them when a window and context are created, so
// this runs before each SDL_CreateWindow. The reset matters because the retry without
// anti-aliasing sets no multisample attributes and would otherwise inherit those of the attempt
// before.
void SetAttributes(Flavour f, int samples) {
  SDL_GL_ResetAttributes();
  if (samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  }
  if (f == Flavour::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

Window::~Window() { Close(); }

// Opening an already open window succeeds and ignores the new settings.
bool Window::Open(const WindowSettings& s) {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("window: no display available (") + SDL_GetError() +
                 "); running headless without graphics");
    return false;
  }
  // Set before CreateContext so that Close, on the failure path too, shuts down the subsystem
  // started above.
  sdlVideoStarted_ = true;
  if (!CreateContext(s)) {
    Close();
    return false;
  }
  // The window is always created windowed; SetFullscreen raises the flag only once the switch
  // worked.
  fullscreen_ = false;
  if (s.fullscreen) SetFullscreen(true);
  SetVSync(s.vsync);
  UpdateSize();
  // epoxy reports the version as major * 10 + minor, so 33 prints as "3.3".
  Log::Info(std::string("window: ") + (es_ ? "OpenGL ES " : "OpenGL ") +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

bool Window::CreateContext(const WindowSettings& s) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  struct Attempt {
    Flavour flavour;
    bool mesaOverride;
    const char* label;
  };
  const Attempt attempts[] = {{Flavour::Core33, false, "OpenGL 3.3 core"},
                              {Flavour::Core33, true, "OpenGL 3.3 core with the Mesa version override"},
                              {Flavour::Es30, false, "OpenGL ES 3.0"}};
  // Collects the reason for each failed attempt; it is logged only when all of them fail.
  std::string failures;
  // Every flavour first with anti-aliasing, then without it.
  const int sampleTries[2] = {s.samples > 1 ? s.samples : 0, 0};
  // With samples = 4 the passes use 4 and then 0, up to six attempts in all; with 0 or 1 a single
  // pass of three is enough.
  const int tries = s.samples > 1 ? 2 : 1;
  for (int t = 0; t < tries; ++t)
  for (const Attempt& a : attempts) {
    const int samples = sampleTries[t];
    if (a.mesaOverride) {
      // Old Mesa drivers expose 3.3 core only when asked explicitly; set it for this process
      // alone and only after the plain attempt failed.
      setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
      // The final 0 in both calls keeps a value already present in the environment.
      setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
    }
    SetAttributes(a.flavour, samples);
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
      failures += std::string(a.label) + ": window: " + SDL_GetError() + "; ";
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      // The epoxy queries below ask the current context, so it has to be made current first.
      SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
      const bool es = !epoxy_is_desktop_gl();
      const int version = epoxy_gl_version();
      // Judges the context the driver really gave, not the one requested: ES needs at least 3.0,
      // desktop GL at least 3.3.
      if ((es && version >= 30) || (!es && version >= 33)) {
        es_ = es;
        gl::SetEs(es);
        return true;
      }
      failures += std::string(a.label) + ": got version " + std::to_string(version) + "; ";
      SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
      context_ = nullptr;
    } else {
      failures += std::string(a.label) + ": " + SDL_GetError() + "; ";
    }
    // Each attempt gets a new window, because the pixel format is fixed when the window is
    // created.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  Log::Error("window: no usable OpenGL context (" + failures + "); running headless without graphics");
  return false;
}

// Tears down in reverse order of creation. Clearing each member makes a second call do nothing,
// which the destructor relies on after an explicit Close or a failed Open.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlVideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlVideoStarted_ = false;
}

void Window::UpdateSize() {
  if (!window_) return;
  // Pixels and points differ on high-density displays: at a scale of 2, a window 540 points wide
  // has 1080 drawable pixels. Screen is given the pixels.
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  SDL_GetWindowSize(window_, &pointsWidth_, &pointsHeight_);
  Screen::SetWindowSize(drawableWidth_, drawableHeight_);
  Screen::SetFullScreen(fullscreen_);
}

Vec2 Window::pointerScale() const {
  if (!window_) return {1, 1};
  return PresentationFor(Screen::width(), Screen::height(), drawableWidth_, drawableHeight_, pointsWidth_, pointsHeight_)
      .pointerScale;
}

void Window::HandleEvent(const SDL_Event& e) {
  if (!window_) return;
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_KEYDOWN:
      // Ignoring key repeat stops a held F11 from flipping the mode back and forth.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
      }
      break;
  }
}

void Window::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: full screen switch failed: ") + SDL_GetError());
    return;
  }
  // Reached only after SDL accepted the switch, so a failed one leaves the flag matching the real
  // mode.
  fullscreen_ = on;
  UpdateSize();
}

void Window::SetVSync(bool on) {
  if (!window_) return;
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
    return;
  }
  // Adaptive first (tears rather than stalls when a frame is late), then plain.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) Log::Warning("window: vertical sync is not available; the frame pacer limits the rate");
}

void Window::Resize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  UpdateSize();
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace plat
