#pragma once
// What the interface event system tells the controls. A press goes to the topmost raycast
// target under the finger and from there to the first component on it or its parents that
// handles pointers; a drag to the first that handles drags.
#include <cstdint>

#include "platform/math/types.h"

namespace plat {

struct PointerEventData {
  int64_t fingerId = 0;
  Vec2 position{0, 0};       // screen pixels, top-left origin
  Vec2 pressPosition{0, 0};  // where the press began
  Vec2 delta{0, 0};          // movement since the last event
};

class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Released over the same control it was pressed on, without dragging in between.
  virtual void OnPointerClick(const PointerEventData&) {}
};

class UiDragHandler {
 public:
  virtual ~UiDragHandler() = default;
  // False: the drag starts with the press (sliders); true: after the finger moved a little.
  virtual bool usesDragThreshold() const { return true; }
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace plat
