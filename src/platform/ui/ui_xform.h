#pragma once
// Maps an interface object's local space (units of its canvas, y up, origin at its pivot) to
// screen pixels (top-left origin, y down). Interface objects scale and move but do not rotate,
// so the map is a per-axis scale and an offset.
#include <algorithm>

#include "platform/math/types.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

struct UiXform {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};

  Vec2 Apply(Vec2 local) const { return local * scale + offset; }
  Vec2 Inverse(Vec2 screen) const {
    return {scale.x != 0 ? (screen.x - offset.x) / scale.x : 0, scale.y != 0 ? (screen.y - offset.y) / scale.y : 0};
  }
  // The child's map, given its local position and scale in this space.
  UiXform Child(Vec2 localPosition, Vec2 localScale) const { return {scale * localScale, Apply(localPosition)}; }
  // The screen rectangle covering a local rectangle (min corner and size), whatever the signs.
  UiRect ToScreen(Vec2 min, Vec2 size) const {
    Vec2 a = Apply(min), b = Apply(min + size);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

inline bool Contains(const UiRect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

inline UiRect Intersect(const UiRect& a, const UiRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace plat
