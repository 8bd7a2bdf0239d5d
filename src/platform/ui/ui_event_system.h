#pragma once
// Routes the fingers that point at the screen (mouse, touches) to the interface. A press goes
// to the topmost raycast target under it (the last drawn), then to the first control on that
// object or its parents; such a press is the interface's and the finger is claimed, so the
// touch-gesture service does not count it as a driving finger. A finger that moves far enough
// starts a drag on the first drag handler up from the target (a scroll view), which releases the
// press without a click. Releasing over the pressed control clicks it.
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/pointer_handlers.h"

namespace plat {

class Component;
class Graphic;
class GameObject;
class Scene;

class UiEventSystem {
 public:
  static UiEventSystem& Instance();

  // Dispatches this frame's pointer fingers (after Input has been fed).
  void Process(const Scene& scene);
  // Forgets the presses in progress.
  void Reset();

  // The topmost raycast target under a screen point, or null.
  Graphic* Raycast(const Scene& scene, Vec2 screenPoint) const;
  // The control a press at that point would reach (null when none).
  Component* PressTargetAt(const Scene& scene, Vec2 screenPoint) const;
  bool IsPointerOverControl(const Scene& scene, Vec2 screenPoint) const { return PressTargetAt(scene, screenPoint) != nullptr; }

  // Presses and releases a control at its centre as a player would: pointer down, pointer up,
  // click. The control itself decides what a non-interactable state means.
  void SimulateClick(Component* control);

  // Presses this returns true for are taken whole by an overlay (the debug panels).
  std::function<bool(Vec2)> pointerBlocker;
  float dragThresholdPixels = 10;

  static UiPointerHandler* AsPointerHandler(Component* c);
  static UiDragHandler* AsDragHandler(Component* c);

 private:
  struct Press {
    int64_t fingerId = 0;
    Ref<Component> press;  // the control pressed (null when the press missed every control)
    Ref<Component> drag;   // who would take a drag
    bool dragging = false;
    bool eligibleForClick = true;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
  };
  Press* Find(int64_t fingerId);
  void Begin(const Scene& scene, int64_t fingerId, Vec2 position);
  void Move(Press& p, Vec2 position);
  void End(const Scene& scene, Press& p, Vec2 position);
  static Component* HandlerUp(GameObject* from, bool drag);

  std::vector<Press> presses_;
};

}  // namespace plat
