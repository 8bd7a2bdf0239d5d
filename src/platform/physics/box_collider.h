/*
 * A box described by center and size in local space; the world scale comes in only when the shape
 * or volume is computed.
 */
#pragma once
#include "platform/physics/collider.h"

namespace plat {

class BoxCollider : public Collider {
  PLAT_COMPONENT(BoxCollider)
 public:
  Vec3 center{0};
  Vec3 size{1, 1, 1};
  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  Vec3 localCenter() const override { return center; }
  float Volume(const Vec3& scale) const override;
};

}  // namespace plat
