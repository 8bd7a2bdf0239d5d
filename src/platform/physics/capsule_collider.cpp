/*
 * Builds a Bullet capsule along the chosen axis. BuildShape and Volume both take their sizes from
 * Dimensions, so the mass properties match the shape.
 */
#include "platform/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/fields.h"

namespace plat {
PLAT_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Fields(FieldVisitor& f) {
  BaseFields(f);
  f("center", center);
  f("radius", radius);
  f("height", height);
  f("direction", direction);
}

void CapsuleCollider::Dimensions(const Vec3& scale, float& r, float& h) const {
  int axis = std::clamp(direction, 0, 2);
  Vec3 s = glm::abs(scale);
  // The cross-section stays round, so the larger of the two scales across the axis sets the
  // radius.
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  r = std::abs(radius) * across;
  // Height never drops below the two caps: radius 0.5, height 2, scale (2, 1, 1) along y gives r =
  // 1, h = 2, a sphere.
  h = std::max(std::abs(height) * s[axis], 2 * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) {
  float r, h;
  Dimensions(scale, r, h);
  float cylinder = h - 2 * r;  // Bullet's height excludes the caps
  switch (std::clamp(direction, 0, 2)) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  float r, h;
  Dimensions(scale, r, h);
  return 3.14159265f * r * r * (h - 2 * r) + 4.18879f * r * r * r;
}

}  // namespace plat
