/*
 * Hands a part the largest damage collected for it, and lists a hinge record's values for the
 * field visitor.
 */
#include "damage/damage_records.h"

#include "damage/damageable_object.h"

void DamageableObjectData::ApplyDamage() {
  if (Damage_ > 0) {
    if (::DamageableObject* part = DamageableObject_.get()) part->SetDamage(Damage_);
  }
  // Cleared even when the part is gone, so old damage cannot carry over.
  Damage_ = 0;
}

void PartJoint::Fields(plat::FieldVisitor& f) {
  f("hingeAnchor", hingeAnchor);
  f("hingeAxis", hingeAxis);
  f("useLimits", useLimits);
  f("minLimit", minLimit);
  f("maxLimit", maxLimit);
  f("bounciness", bounciness);
  f("useSpring", useSpring);
  f("springTargetPosition", springTargetPosition);
  f("springForce", springForce);
  f("springDamper", springDamper);
}
