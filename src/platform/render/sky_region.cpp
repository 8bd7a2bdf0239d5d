#include "platform/render/sky_region.h"

#include <algorithm>
#include <cmath>

namespace plat {

float SkyUpAt(const Mat4& inverse, Vec2 ndc) {
  const Vec4 far = inverse * Vec4(ndc, 1.0f, 1.0f);
  const Vec4 near = inverse * Vec4(ndc, -1.0f, 1.0f);
  return far.y / far.w - near.y / near.w;
}

bool SkyAboveHorizon(const Mat4& inverse, const PixelRect& viewport, PixelRect& rect) {
  if (viewport.width <= 0 || viewport.height <= 0) return false;
  // The direction is affine across the viewport (both unprojected points are, their w depending
  // on the depth only, and the program interpolates it linearly), so the pixels that look up
  // are a half-plane: the corners inside it and the points where its edge crosses the
  // viewport's bound them.
  const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  float up[4];
  for (int i = 0; i < 4; ++i) {
    up[i] = SkyUpAt(inverse, corners[i]);
    if (!std::isfinite(up[i])) {
      rect = viewport;
      return true;
    }
  }
  Vec2 lo(2.0f), hi(-2.0f);
  bool any = false;
  const auto include = [&](Vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    any = true;
  };
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (up[i] > 0) include(corners[i]);
    if ((up[i] > 0) != (up[j] > 0)) include(glm::mix(corners[i], corners[j], up[i] / (up[i] - up[j])));
  }
  if (!any) return false;
  const auto toPixels = [](float ndc, int origin, int size) { return float(origin) + (ndc + 1.0f) * 0.5f * float(size); };
  const int x0 = std::max(viewport.x, int(std::floor(toPixels(lo.x, viewport.x, viewport.width))) - 1);
  const int y0 = std::max(viewport.y, int(std::floor(toPixels(lo.y, viewport.y, viewport.height))) - 1);
  const int x1 = std::min(viewport.x + viewport.width, int(std::ceil(toPixels(hi.x, viewport.x, viewport.width))) + 1);
  const int y1 = std::min(viewport.y + viewport.height, int(std::ceil(toPixels(hi.y, viewport.y, viewport.height))) + 1);
  if (x1 <= x0 || y1 <= y0) return false;
  rect = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace plat
