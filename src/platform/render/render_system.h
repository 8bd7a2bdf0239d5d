#pragma once
// The renderer as an engine system. In Render() it draws every enabled camera in depth order,
// then the interface draw list and takes a due screenshot; the frame is presented early in the
// next Render(), so that the rasteriser finishes it while the game updates. With edge smoothing
// the interface and the smoothing itself go into the window in the next Render() too (see
// GlRenderer::CompleteFrame), so the window shows a frame two behind the one being drawn. When
// the screen size differs from the window's drawable size (a set resolution), the scene and
// interface are drawn offscreen at the screen size and scaled up to fill the window; the debug
// hook, the screenshot and the present then see the window as shown.
//
// Built with a window that has a context it draws with OpenGL; built without one (headless, or
// the context failed) it is the null renderer: no GL at all. Bounds, visibility and the camera
// maths do not depend on which, so headless runs see the same isVisible answers.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"

namespace plat {

class Window;

class RenderSystem : public EngineSystem {
 public:
  static constexpr int kSystemOrder = 1000;

  // `window` may be null or closed: then nothing is drawn.
  explicit RenderSystem(Window* window);
  ~RenderSystem() override;

  void Render() override;

  // Drawing with OpenGL (false: the null renderer).
  bool drawing() const { return gl_ && gl_->ready(); }
  const RenderStats& stats() const;
  // The program mixes drawn so far that the warm-up before the first frame did not make (tests).
  std::vector<std::string> UnwarmedDraws() const;
  // Times each pass (see RenderStats); slows drawing down, so only benchmarks turn it on.
  void SetPassTiming(bool on) {
    if (gl_) gl_->SetPassTiming(on);
  }
  void RequestScreenshot(std::string path, double atUnscaledSeconds) { screenshot_.Set(std::move(path), atUnscaledSeconds); }
  bool screenshotPending() const { return screenshot_.pending; }
  // Milliseconds between the last two swaps into the window: how long the picture before the
  // newest one was shown (0 until there were two).
  double shownMs() const { return shownMs_; }

  // Runs after the scene and interface are drawn and before the screenshot and present (the
  // debug overlay draws here).
  std::function<void()> afterDraw;
  // Present (swap) what Render() drew; turn off to present yourself. The swap itself happens
  // in the next Render(), before it draws into the window, or at Shutdown().
  bool presentAfterRender = true;
  // Frees GL objects while the context is still alive; the destructor calls it too.
  void Shutdown();

 private:
  Window* window_ = nullptr;
  std::unique_ptr<GlRenderer> gl_;
  void PresentPending();

  ScreenshotRequest screenshot_;
  RenderStats emptyStats_;
  bool framePending_ = false;  // drawn, flushed and not yet swapped
  std::chrono::steady_clock::time_point lastPresent_{};
  double shownMs_ = 0;
};

}  // namespace plat
