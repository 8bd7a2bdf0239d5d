/*
 * Provides stateless helpers for interpolation, wrapping, rounding and conversions that stay in
 * range. Repeat carries the periodic ones: PingPong and DeltaAngle call it, and the other angle
 * functions build on DeltaAngle.
 */
#include "platform/math/scalar.h"

#include <climits>
#include <cmath>
#include <limits>

namespace plat::math {

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // negative or NaN
  return value > 1.0f ? 1.0f : value;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  float diff = target - current;
  if (std::fabs(diff) <= maxDelta) return target;
  // A negative maxDelta steps away from the target.
  return current + Sign(diff) * maxDelta;
}

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // floor rounds down, so negative input wraps upward: -30 with length 360 gives -30 + 360 = 330.
  float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length for tiny negative t; keep the range half-open.
  if (r >= length) r -= length;
  if (r < 0.0f) r = 0.0f;
  return r;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // For t = 5 and length 3, Repeat leaves 5 and the result is 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The result is not wrapped: 350 toward 10 with maxDelta 15 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
  constexpr float kTiny = std::numeric_limits<float>::denorm_min() * 8.0f;
  float scale = 1e-6f * std::fmax(std::fabs(a), std::fabs(b));
  // The comparison is strict, so without kTiny two zeros would not count as equal.
  return std::fabs(b - a) < std::fmax(scale, kTiny);
}

float RoundHalfEven(float value) {
  if (!std::isfinite(value)) return value;
  float whole = std::floor(value);
  float frac = value - whole;
  if (frac > 0.5f) return whole + 1.0f;
  if (frac < 0.5f) return whole;
  // Exactly half: choose the even neighbour.
  return std::fmod(whole, 2.0f) == 0.0f ? whole : whole + 1.0f;
}

int RoundToInt(float value) {
  // The range test has to come before the cast, since converting a float that does not fit an int
  // is undefined.
  float r = RoundHalfEven(value);
  // 2^31 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(r) || r >= 2147483648.0f || r < -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow needs both operands to have the same sign, so the sign of b tells which end was
  // passed.
  return b > 0 ? INT_MAX : INT_MIN;
}

int ClampToInt(double value, int fallback) {
  if (std::isnan(value)) return fallback;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return int(value);
}

float ClampToFloat(double value, float fallback) {
  if (std::isnan(value)) return fallback;
  constexpr double kMax = std::numeric_limits<float>::max();
  // Positive infinity also ends here and becomes the largest finite float.
  if (value > kMax) return float(kMax);
  if (value < -kMax) return float(-kMax);
  return float(value);
}

}  // namespace plat::math
