#pragma once
// Debug panels drawn with Dear ImGui over the game. Game code registers a panel by name with a
// callback that makes ImGui calls; the overlay runs ImGui on our own input and turns its
// triangles into the interface draw list, so it works with any renderer (and in tests).
// While ImGui wants the mouse, presses go to it, not to the game.
#include <functional>
#include <string>

#include "platform/render/image.h"
#include "platform/render/ui_draw_list.h"

struct ImGuiContext;

namespace plat {

class DebugPanels {
 public:
  using Draw = std::function<void()>;
  // Returns an id for Unregister. The callback runs inside the panel's window.
  static int Register(std::string title, Draw draw);
  static void Unregister(int id);
  static int count();
  // Draws every panel (called by the overlay inside an ImGui frame).
  static void DrawAll();
};

class DebugOverlay {
 public:
  DebugOverlay();
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  bool visible = true;

  // One ImGui frame: input from Input, the registered panels, triangles appended to the list.
  void Frame(float unscaledDt, UiDrawList& list);
  // Whether a press at this point belongs to the overlay (a panel is under it).
  bool WantsPointer() const { return visible && wantsPointer_; }
  // Makes the UI event system hand such presses to the overlay.
  void InstallPointerBlocker();

 private:
  void AppendDrawData(UiDrawList& list);
  ImGuiContext* context_ = nullptr;
  Image fontAtlas_;
  bool wantsPointer_ = false;
};

}  // namespace plat
