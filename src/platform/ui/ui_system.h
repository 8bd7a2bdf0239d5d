#pragma once
// Runs the interface in the frame: in the input phase (right after InputSystem) it routes
// presses to the controls; in the render phase (before the renderer) it lays out every canvas
// and refills UiDrawList::Current(), with the debug overlay, when one is set, drawn on top.
//
//   plat::InputSystem input(windowed);           engine.AddSystem(&input, InputSystem::kSystemOrder);
//   plat::UiSystem ui;                           engine.AddSystem(&ui, UiSystem::kSystemOrder);
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

class DebugOverlay;

class UiSystem : public EngineSystem {
 public:
  static constexpr int kSystemOrder = InputSystem::kSystemOrder + 10;

  // Off in headless runs that draw nothing: presses and layout on demand still work.
  bool drawEnabled = true;
  DebugOverlay* overlay = nullptr;

  void BeginFrame() override;
  void Render() override;

  // Lays out the scene's canvases and fills the list with their graphics.
  static void BuildDrawList(const Scene& scene, UiDrawList& list);
};

}  // namespace plat
