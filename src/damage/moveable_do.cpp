/*
 * Adds an offset to a part's local position, so successive pushes accumulate without a limit.
 */
#include "damage/moveable_do.h"

#include "platform/core/transform.h"

PLAT_REGISTER_COMPONENT(MoveableDO);

void MoveableDO::MoveObject(const plat::Vec3& damageVelocity) {
  plat::Transform& t = transform();
  t.SetLocalPosition(t.localPosition() + damageVelocity);
}
