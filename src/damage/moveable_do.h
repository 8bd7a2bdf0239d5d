#pragma once
// A damageable part that a crash may push a little.
#include "damage/damageable_object.h"

class MoveableDO : public DamageableObject {
  PLAT_COMPONENT(MoveableDO)
 public:
  // Adds the vector to the part's local position.
  void MoveObject(const plat::Vec3& damageVelocity);
};
