#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix (OpenGL clip
// space), and the box test that decides visibility and culling. No graphics calls.
#include <array>

#include "platform/math/types.h"
#include "platform/render/bounds.h"

namespace plat {

struct Plane {
  Vec3 normal{0, 1, 0};  // points into the volume
  float distance = 0;    // dot(normal, p) + distance >= 0 inside
  float SignedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

struct Frustum {
  std::array<Plane, 6> planes;  // left, right, bottom, top, near, far

  static Frustum FromMatrix(const Mat4& viewProjection);
  // True when the box is at least partly inside (conservative: a box near a corner may pass).
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vec3& p) const;
};

}  // namespace plat
