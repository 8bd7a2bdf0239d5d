#include "platform/render/render_system.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/screen.h"
#include "platform/render/screen_presentation.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/window.h"
#include "platform/ui/font_library.h"

namespace plat {

RenderSystem::RenderSystem(Window* window) : window_(window) {
  if (!window_ || !window_->isOpen()) {
    Log::Info("renderer: no graphics context; drawing nothing (visibility still computed)");
    return;
  }
  gl_ = std::make_unique<GlRenderer>();
  if (!gl_->Init()) {
    Log::Error("renderer: could not start; the game continues without drawing");
    gl_.reset();
    return;
  }
  gl_->beforeWindowDraws = [this] { PresentPending(); };
  // Before the first frame: the glyph atlas (made with the fonts, 16 MB) goes up, and every
  // program mix is made (on software GL each would otherwise stall the frame that first uses it).
  const Image& atlas = FontLibrary::Instance().atlas();
  if (!atlas.empty()) gl_->Preload(atlas);
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  const ScreenPresentation p = PresentationFor(Screen::width(), Screen::height(), w, h, window_->pointsWidth(),
                                               window_->pointsHeight());
  if (p.offscreen) {
    gl_->Prewarm(Screen::width(), Screen::height(), true);
  } else {
    gl_->Prewarm(w, h, false);
  }
}

std::vector<std::string> RenderSystem::UnwarmedDraws() const {
  return gl_ ? gl_->UnwarmedDraws() : std::vector<std::string>{};
}

RenderSystem::~RenderSystem() { Shutdown(); }

void RenderSystem::Shutdown() {
  if (gl_) {
    // A mix drawn without being made ahead cost its frame a stall: the warm-up misses a case.
    for (const std::string& mix : gl_->UnwarmedDraws()) Log::Info("renderer: drawn without warm-up: " + mix);
  }
  if (gl_ && window_ && window_->isOpen()) {
    PresentPending();
    gl_->Shutdown();
  }
  gl_.reset();
}

const RenderStats& RenderSystem::stats() const { return gl_ ? gl_->stats() : emptyStats_; }

void RenderSystem::Render() {
  const bool due = screenshot_.Due(Time::unscaledTimeAsDouble());
  if (!drawing()) {
    if (due) {
      Log::Warning("screenshot: no graphics context in this run; " + screenshot_.path + " not written");
      screenshot_.pending = false;
    }
    return;
  }
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  const ScreenPresentation p = PresentationFor(Screen::width(), Screen::height(), w, h, window_->pointsWidth(),
                                               window_->pointsHeight());
  if (p.offscreen) {
    gl_->DrawFrameScaled(Screen::width(), Screen::height(), p.destination, w, h, UiDrawList::Current());
  } else {
    gl_->ReleaseOffscreen();  // a no-op unless a set resolution was just given up
    gl_->DrawFrame(w, h, UiDrawList::Current());
  }
  // A frame that drew nothing into the window (the renderer had nothing to draw with) did not
  // reach the point where the previous frame is presented.
  PresentPending();
  if (afterDraw) afterDraw();
  if (due) {
    // The window part of this frame is otherwise drawn in the next one (GlRenderer::CompleteFrame).
    gl_->CompleteFrame();
    SaveFramebufferPng(screenshot_.path, w, h);
    screenshot_.pending = false;
  }
  if (presentAfterRender) {
    // Presented in the next frame, once its shadow map is drawn (see GlRenderer::
    // beforeWindowDraws): until then the rasteriser works through this frame's last passes.
    gl_->Flush();
    framePending_ = true;
  }
}

void RenderSystem::PresentPending() {
  if (!framePending_) return;
  framePending_ = false;
  window_->Present();
  const auto now = std::chrono::steady_clock::now();
  if (lastPresent_ != std::chrono::steady_clock::time_point{})
    shownMs_ = std::chrono::duration<double, std::milli>(now - lastPresent_).count();
  lastPresent_ = now;
}

}  // namespace plat
