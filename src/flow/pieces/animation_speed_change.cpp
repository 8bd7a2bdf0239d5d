/*
 * Copies one speed value to the animators found below its object each time it is enabled.
 */
#include "flow/pieces/animation_speed_change.h"

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/fields.h"

PLAT_REGISTER_COMPONENT(AnimationSpeedChange);

void AnimationSpeedChange::Fields(plat::FieldVisitor& f) { f("Speed", Speed); }

void AnimationSpeedChange::OnEnable() {
  std::vector<plat::Animator*> animators;
  gameObject()->GetComponentsInChildren<plat::Animator>(animators, true);
  // Animators added later keep their own speed until the next enable.
  for (plat::Animator* animator : animators) animator->speed = Speed;
}
