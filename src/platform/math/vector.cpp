/*
 * Stateless vector and quaternion helpers over glm. Those that divide by a length test it first
 * and return early, so a near-zero input gives a defined result instead of NaN.
 */
#include "platform/math/vector.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace plat::math {

float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }

float Angle(const Vec3& from, const Vec3& to) {
  float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axisDir) {
  float unsignedAngle = Angle(from, to);
  // Forward to right about up: the cross product is (0, 1, 0), so the result is +90; swapped, it
  // is -90. A zero dot product keeps the positive sign.
  return glm::dot(axisDir, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  float sqr = SqrMagnitude(planeNormal);
  if (sqr < 1e-12f) return v;
  return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  float sqr = SqrMagnitude(onNormal);
  if (sqr < 1e-12f) return Vec3(0.0f);
  return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 diff = target - current;
  float sqr = SqrMagnitude(diff);
  // The zero test keeps the division below valid. A negative maxDistance skips the landing test
  // and steps away from target.
  if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
  return current + diff / std::sqrt(sqr) * maxDistance;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float sqr = SqrMagnitude(v);
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
  return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Quat LerpUnclamped(const Quat& a, const Quat& bIn, float t) {
  // q and -q are the same rotation; flipping b when the dot product is negative picks the shorter
  // arc.
  Quat b = glm::dot(a, bIn) < 0.0f ? -bIn : bIn;
  Quat mixed(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
             a.z + (b.z - a.z) * t);
  float length = glm::length(mixed);
  return length < 1e-12f ? b : mixed / length;
}

Quat Lerp(const Quat& a, const Quat& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

}  // namespace plat::math
