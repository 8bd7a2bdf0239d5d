#pragma once
// Easing curves: progress in [0, 1] -> eased progress, 0 -> 0 and 1 -> 1 (the Back and Bounce
// families leave [0, 1] on the way). The standard Penner set plus Flash and keyframe curves.
#include <memory>

#include "platform/math/curve.h"

namespace plat {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,      // param: overshoot
  InBounce, OutBounce, InOutBounce,
  Flash,                           // param: number of flashes
  Curve,                           // a keyframe curve over [0, 1]
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kDefaultFlashCount = 2.0f;

// Flash: the value blinks between start and end `flashes` times, ending at the end; each blink
// is a sine-shaped swing, so one flash is a plain in-out sine.
float EaseFlash(float t, float flashes);

// Eased progress for t in [0, 1]. A param that is not a number or not positive picks the
// default overshoot / flash count. Ease::Curve without a curve behaves as Linear.
float Evaluate(Ease ease, float t, float param = 0.0f);

// An easing as a tween keeps it: the kind, its parameter and the curve for Ease::Curve.
struct Easing {
  Ease kind = kDefaultEase;
  float param = 0.0f;
  std::shared_ptr<const math::Curve> curve;

  Easing() = default;
  Easing(Ease e, float p = 0.0f) : kind(e), param(p) {}
  explicit Easing(std::shared_ptr<const math::Curve> c) : kind(Ease::Curve), curve(std::move(c)) {}

  float operator()(float t) const;
};

const char* EaseName(Ease ease);

}  // namespace plat
