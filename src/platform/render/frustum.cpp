/*
 * Extracts six inward-facing, normalised planes from a matrix and tests boxes and points against
 * them, rejecting at the first plane that has the shape wholly behind it.
 */
#include "platform/render/frustum.h"

namespace plat {

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space keeps -w <= x <= w, so x + w >= 0 gives the plane r3 + r0.
  const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    const Vec3 n(raw[i]);
    const float len = glm::length(n);
    const float inv = len > 0 ? 1.0f / len : 0.0f;
    f.planes[i].normal = n * inv;
    f.planes[i].distance = raw[i].w * inv;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Plane& p : planes) {
    // The box corner furthest along the plane normal.
    const float reach = glm::dot(glm::abs(p.normal), box.extents);
    // With the centre at -3 and a reach of 2, even the nearest corner is at -1: outside.
    if (p.SignedDistance(box.center) + reach < 0) return false;
  }
  return true;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Plane& p : planes)
    if (p.SignedDistance(point) < 0) return false;
  return true;
}

}  // namespace plat
