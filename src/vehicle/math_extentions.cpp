#include "vehicle/math_extentions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/scalar.h"

float MathExtentions::Abs(float x) { return std::fabs(x); }

int MathExtentions::Abs(int x) {
  // The smallest int has no positive counterpart; keep it rather than overflow.
  return x == std::numeric_limits<int>::min() ? x : (x < 0 ? -x : x);
}

float MathExtentions::Clamp(float value, float min, float max) {
  return plat::math::Clamp(value, min, max);
}

int MathExtentions::Clamp(int value, int min, int max) { return plat::math::Clamp(value, min, max); }

float MathExtentions::Clamp(float x) { return plat::math::Clamp01(x); }

int MathExtentions::Repeat(int value, int min, int max) {
  if (max < min) return min;
  // In 64 bits so that far-out values and wide ranges cannot overflow; one modulo replaces
  // the repeated additions and gives the same result.
  int64_t span = int64_t(max) - int64_t(min) + 1;
  int64_t offset = (int64_t(value) - int64_t(min)) % span;
  if (offset < 0) offset += span;
  return static_cast<int>(int64_t(min) + offset);
}

float MathExtentions::Repeat(float value, float min, float max) {
  if (!(max > min)) return min;
  return min + plat::math::Repeat(value - min, max - min);
}

int MathExtentions::ToInt(float x) { return plat::math::RoundToInt(x); }
