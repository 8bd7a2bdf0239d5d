/*
 * Gives a sphere its Bullet shape and its volume from the same scaled radius, so the mass share a
 * body assigns it matches its collision size.
 */
#include "platform/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/fields.h"

namespace plat {
PLAT_REGISTER_COMPONENT(SphereCollider);

namespace {
float MaxAxis(const Vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

void SphereCollider::Fields(FieldVisitor& f) {
  BaseFields(f);
  f("center", center);
  f("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) {
  return std::make_unique<btSphereShape>(std::abs(radius) * MaxAxis(scale));
}

float SphereCollider::Volume(const Vec3& scale) const {
  float r = std::abs(radius) * MaxAxis(scale);
  // 4/3 pi r cubed: radius 0.5 at scale (1, -2, 1) gives r = 1 and about 4.19.
  return 4.18879f * r * r * r;
}

}  // namespace plat
