#pragma once
// Makes an interface object arrive with a little overshoot each time it is shown: it grows from
// `from` of its size past its own size and settles (OutBack), on unscaled time so it also plays
// in the bonus level's slow motion. Titles, panels and the buttons of result screens use it, so
// a screen enters with motion instead of just appearing.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/tween/tween.h"

namespace plat {

class PopIn : public Component {
  PLAT_COMPONENT(PopIn)
 public:
  float from = 0.6f;
  float duration = 0.22f;
  float delay = 0;

  void OnEnable() override;
  // Hidden mid-way: back to its own size, so the next showing starts from there.
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 private:
  Tween tween_;
  Vec3 restScale_{1};
  bool restKnown_ = false;
};

}  // namespace plat
