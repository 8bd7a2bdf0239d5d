/*
 * Shrinks the object when it is enabled and tweens it back to its resting scale.
 */
#include "platform/ui/pop_in.h"

#include "platform/core/game_object.h"
#include "platform/tween/transform_tweens.h"

namespace plat {
PLAT_REGISTER_COMPONENT(PopIn);

void PopIn::OnEnable() {
  Transform& t = transform();
  // Read only once, so later showings grow to the same size.
  if (!restKnown_) {
    restScale_ = t.localScale();
    restKnown_ = true;
  }
  tween_.Kill();
  // Applied before the delay, so the object waits small.
  t.SetLocalScale(restScale_ * from);
  tween_ = DoScale(t, restScale_, duration).SetEase(Ease::OutBack).SetDelay(delay).SetUnscaled();
}

void PopIn::OnDisable() {
  tween_.Kill();
  if (restKnown_) transform().SetLocalScale(restScale_);
}

void PopIn::Fields(FieldVisitor& f) {
  f("from", from);
  f("duration", duration);
  f("delay", delay);
}

}  // namespace plat
