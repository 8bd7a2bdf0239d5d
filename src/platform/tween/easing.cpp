/*
 * Maps linear progress to eased progress. Evaluate picks a closed formula by kind, while Easing's
 * call operator first tries its keyframe curve and otherwise passes kind and param on to Evaluate.
 * Most formulas do not clamp t, so callers keep it in [0, 1]. Nothing here holds state, so calls
 * do not affect each other.
 */
#include "platform/tween/easing.h"

#include <cmath>

#include "platform/math/scalar.h"

namespace plat {
namespace {

using math::kPi;

// Four parabolas of equal curvature; the later three shift t to the middle of their bounce and add
// its lowest value. For t = 0.5 the second applies: t becomes about -0.045 and the result about
// 0.766. The pieces meet at 1 because n equals d squared, so neither can change alone.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// NaN fails the comparison too, so it also selects the default.
float Overshoot(float param) { return param > 0.0f ? param : kBackOvershoot; }

}  // namespace

float EaseFlash(float t, float flashes) {
  // Written as a negation so that NaN takes the default as well as counts below 1.
  if (!(flashes >= 1.0f)) flashes = kDefaultFlashCount;
  // 2n - 1 half swings: up, down, up, ... ending up.
  float halfSwings = 2.0f * std::round(flashes) - 1.0f;
  // An odd number of half swings makes the cosine -1 at t = 1, which gives exactly the end value.
  // Two flashes make 3 half swings: 1 at t = 1/3, 0 at 2/3, 1 again at 1.
  return 0.5f - 0.5f * std::cos(kPi * t * halfSwings);
}

float Evaluate(Ease ease, float t, float param) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(kPi * t);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    // The power alone would give about 0.001 at t = 0, so the end is set explicitly to start
    // without a jump.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InBack: {
      float s = Overshoot(param);
      // Negative while t < s / (s + 1), about 0.63 for the default overshoot: this is the pull
      // back before the move.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      float s = Overshoot(param);
      float u = t - 1.0f;
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    case Ease::InOutBack: {
      float s = Overshoot(param) * 1.525f;
      if (t < 0.5f) {
        float u = 2.0f * t;
        return 0.5f * u * u * ((s + 1.0f) * u - s);
      }
      float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    // The Out curve turned half round, so the small bounces come first.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                      : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::Flash: return EaseFlash(t, param);
    case Ease::Curve: return t;
  }
  return t;
}

float Easing::operator()(float t) const {
  // A Curve kind with a null curve falls through to Evaluate, which returns t unchanged.
  if (kind == Ease::Curve && curve) return curve->Evaluate(t);
  return Evaluate(kind, t, param);
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    case Ease::Flash: return "Flash";
    case Ease::Curve: return "Curve";
  }
  return "?";
}

}  // namespace plat
