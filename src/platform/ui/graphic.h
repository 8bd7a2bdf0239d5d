#pragma once
// Base of everything the interface draws (images, texts). A graphic fills the draw list for its
// rectangle and, when it is a raycast target, can receive presses: a press goes to the topmost
// raycast target under the finger, then to the first control on it or its parents.
#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_xform.h"

namespace plat {

// Where a graphic draws this frame: its local rectangle, the map to the screen and the clip.
struct UiDrawContext {
  UiXform xform;
  LocalRect rect;
  bool clip = false;
  UiRect scissor;
  float alpha = 1;  // from the enclosing groups

  UiRect screenRect() const { return xform.ToScreen(rect.min, rect.size); }
  Vec2 ToScreen(Vec2 local) const { return xform.Apply(local); }
  // Whether a screen point lies on the (possibly turned) rectangle.
  bool ContainsScreenPoint(Vec2 p) const {
    if (!xform.Invertible()) return false;
    const Vec2 l = xform.Inverse(p);
    return l.x >= rect.min.x && l.y >= rect.min.y && l.x <= rect.max().x && l.y <= rect.max().y;
  }
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Multiplied into the colour by the controls: a button's pressed or disabled tint, a toggle's
  // mark fading out. Not saved.
  Color tint = Color::White();

  Color finalColor(float groupAlpha = 1) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
  }
  static glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

  // Adds this graphic's triangles to the list.
  virtual void Populate(UiDrawList& list, const UiDrawContext& ctx) = 0;

  void Fields(FieldVisitor& f) override;
};

}  // namespace plat
