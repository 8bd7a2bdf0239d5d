/*
 * Turns size and world scale into a Bullet box and its volume.
 */
#include "platform/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/fields.h"
#include "platform/physics/bullet_convert.h"

namespace plat {
PLAT_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Fields(FieldVisitor& f) {
  BaseFields(f);
  f("center", center);
  f("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) {
  // Bullet takes half extents, and abs absorbs mirrored scales: size (2, 1, 1) at scale (-1, 1, 3)
  // gives (1, 0.5, 1.5) here and 6 in Volume.
  Vec3 half = glm::abs(size * scale) * 0.5f;
  return std::make_unique<btBoxShape>(physics_detail::ToBt(half));
}

float BoxCollider::Volume(const Vec3& scale) const {
  Vec3 s = glm::abs(size * scale);
  return s.x * s.y * s.z;
}

}  // namespace plat
