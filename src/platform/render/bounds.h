/*
 * Stores a box as centre and half-size, and goes through its corners whenever a point or another
 * box is merged in. The overlap tests work axis by axis on centre distances, and touching counts
 * as inside.
 */
#pragma once
// An axis-aligned box, as centre and half-extents. Renderers, meshes and the visibility test use it.
#include <algorithm>

#include "platform/math/types.h"

namespace plat {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size

  Bounds() = default;
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) {
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
  }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void SetMinMax(const Vec3& mn, const Vec3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  // A default box is the point at the origin, so growing one also takes in the origin; start from
  // the first point instead.
  void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  // The amount is the total growth per axis: Expand(1) turns a side of 2 into 3.
  void Expand(float amount) { extents += Vec3(amount * 0.5f); }
  bool Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(o.center - center);
    const Vec3 r = o.extents + extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
  }
  // The axis-aligned box around this box after a transform.
  Bounds Transformed(const Mat4& m) const {
    Bounds b;
    b.center = Vec3(m * Vec4(center, 1.0f));
    const Mat3 a(m);
    // Absolute values stop opposite signs cancelling: a cube with half-size 1 turned 45 degrees
    // gets 0.707 + 0.707 = 1.414 on the two turned axes.
    const Mat3 absA(glm::abs(a[0]), glm::abs(a[1]), glm::abs(a[2]));
    b.extents = absA * extents;
    return b;
  }
};

}  // namespace plat
