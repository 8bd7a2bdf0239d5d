#pragma once
// Maps an interface object's local space (units of its canvas, y up, origin at its pivot) to
// screen pixels (top-left origin, y down). Interface objects move, scale and turn, so the map is
// a 2-D affine one: where the local x and y unit steps land on screen, plus an offset. A turn
// about any axis is seen as its flat projection (a coin spinning about y narrows to an edge).
#include <algorithm>
#include <cmath>

#include "platform/math/types.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

struct UiXform {
  Vec2 axisX{1, 0};  // screen pixels moved by one local unit along x
  Vec2 axisY{0, 1};  // ... and along y
  Vec2 offset{0, 0};

  // An unturned map: per-axis scale and offset.
  static UiXform Scaled(Vec2 scale, Vec2 offset) { return {{scale.x, 0}, {0, scale.y}, offset}; }

  Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
  Vec2 Apply(Vec2 local) const { return ApplyVector(local) + offset; }
  // The local point under a screen point; the origin when the map is flat (a quad turned edge-on).
  Vec2 Inverse(Vec2 screen) const {
    if (!Invertible()) return {0, 0};
    const float det = Determinant();
    const Vec2 d = screen - offset;
    return {(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
  }
  // False when the axes (nearly) line up: the rectangle shows as a line and covers no point.
  bool Invertible() const {
    const float longest = std::max(glm::length(axisX), glm::length(axisY));
    return longest > 0 && std::abs(Determinant()) > 1e-5f * longest * longest;
  }
  float Determinant() const { return axisX.x * axisY.y - axisY.x * axisX.y; }
  // Screen pixels per local unit, for rasterising text at the size it shows.
  float PixelsPerUnit() const {
    const float x = glm::length(axisX);
    return x > 0 ? x : glm::length(axisY);
  }

  // The child's map, given its local position, scale and rotation in this space.
  UiXform Child(Vec2 localPosition, Vec2 localScale, const Quat& localRotation = Quat(1, 0, 0, 0)) const {
    Vec2 ex(localScale.x, 0), ey(0, localScale.y);
    if (localRotation != Quat(1, 0, 0, 0)) {
      ex = Vec2(localRotation * Vec3(1, 0, 0)) * localScale.x;
      ey = Vec2(localRotation * Vec3(0, 1, 0)) * localScale.y;
    }
    return {ApplyVector(ex), ApplyVector(ey), Apply(localPosition)};
  }
  // The screen rectangle covering a local rectangle (min corner and size), whatever the signs
  // and the turn.
  UiRect ToScreen(Vec2 min, Vec2 size) const {
    const Vec2 c[4] = {Apply(min), Apply(min + Vec2(size.x, 0)), Apply(min + size), Apply(min + Vec2(0, size.y))};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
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
