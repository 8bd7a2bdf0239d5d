#pragma once
#include "platform/physics/collider.h"

namespace plat {

// Non-uniform scale takes the largest axis for the radius.
class SphereCollider : public Collider {
  PLAT_COMPONENT(SphereCollider)
 public:
  Vec3 center{0};
  float radius = 0.5f;
  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  Vec3 localCenter() const override { return center; }
  float Volume(const Vec3& scale) const override;
};

}  // namespace plat
