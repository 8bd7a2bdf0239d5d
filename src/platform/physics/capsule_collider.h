#pragma once
#include "platform/physics/collider.h"

namespace plat {

// A capsule along one local axis; height includes both caps.
class CapsuleCollider : public Collider {
  PLAT_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 = x, 1 = y, 2 = z
  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  Vec3 localCenter() const override { return center; }
  float Volume(const Vec3& scale) const override;

 private:
  void Dimensions(const Vec3& scale, float& r, float& h) const;
};

}  // namespace plat
