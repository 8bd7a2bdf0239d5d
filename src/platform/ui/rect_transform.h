#pragma once
// The rectangle of an interface object, laid out against its parent's rectangle.
//
// Units are those of the canvas (the reference resolution's pixels), y up. The anchors are
// fractions of the parent rectangle (0,0 its lower-left, 1,1 its upper-right); anchoredPosition
// is the pivot's offset from the anchors' reference point; sizeDelta is how much bigger the
// rectangle is than the anchors' span. offsetMin/offsetMax are the lower-left and upper-right
// corners' offsets from their anchors. The object's Transform holds the resulting local
// position (relative to the parent's pivot) and its local scale scales the rectangle and its
// children. Moving the Transform directly (a tween of the local position) moves the anchored
// position with it. Rotation is not supported for interface objects.
//
// Sibling order is draw order: later children draw on top and receive presses first.
#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/ui_xform.h"

namespace plat {

class Canvas;

// A rectangle in an object's local space: its lower-left corner and size.
struct LocalRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
};

class RectTransform : public Component {
  PLAT_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis (0 = x, 1 = y) with the anchors as they are.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Anchors everything to the parent's edges with zero offsets (a full-size child).
  void Stretch();

  // This rectangle in its own local space (relative to its pivot).
  LocalRect rect() const;
  // The rectangle on screen, pixels with a top-left origin.
  UiRect screenRect() const;
  // Local space to screen pixels for this object.
  UiXform screenXform() const;
  // The root canvas this rectangle is drawn on, or null.
  Canvas* rootCanvas() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const { return Contains(screenRect(), screenPoint); }

  // Given the parent's rectangle, works out this one and brings the Transform's local position
  // in line with the anchored position (or the anchored position with a moved Transform).
  LocalRect Resolve(const LocalRect& parentRect) const;

  void Awake() override;
  void Fields(FieldVisitor& f) override;

  // The rectangle an object presents to its children (a zero-size point for plain objects).
  static LocalRect RectOf(const GameObject* object);
  static UiXform ScreenXformOf(const GameObject* object);

 private:
  LocalRect ParentRect() const;
  Vec2 ReferencePoint(const LocalRect& parentRect) const;
  LocalRect RectIn(const LocalRect& parentRect) const;
  void Sync(const LocalRect& parentRect) const;

  // The anchored position and the local position it last wrote, to notice outside moves.
  mutable Vec2 anchoredPosition_{0, 0};
  mutable Vec2 writtenLocal_{0, 0};
  mutable bool hasWritten_ = false;
};

}  // namespace plat
