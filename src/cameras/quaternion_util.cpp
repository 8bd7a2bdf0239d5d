/*
 * Converts between quaternion rates and angular velocities, and passes the damping itself on to
 * the math library. IntegrateRotation builds on AngVelToDeriv, and DerivToAngVel is its inverse
 * for unit rotations.
 */
#include "cameras/quaternion_util.h"

#include <limits>

#include "platform/core/time.h"
#include "platform/math/smooth_damp.h"

namespace {
// The vector holds w last while the Quat constructor takes it first, so conversions should go
// through this pair.
plat::Vec4 Components(const plat::Quat& q) { return {q.x, q.y, q.z, q.w}; }
plat::Quat FromComponents(const plat::Vec4& v) { return plat::Quat(v.w, v.x, v.y, v.z); }
}  // namespace

plat::Quat QuaternionUtil::SmoothDamp(const plat::Quat& rot, const plat::Quat& target, plat::Vec4& deriv,
                                      float time) {
  return SmoothDamp(rot, target, deriv, time, plat::Time::deltaTime());
}

plat::Quat QuaternionUtil::SmoothDamp(const plat::Quat& rot, const plat::Quat& target, plat::Vec4& deriv,
                                      float time, float deltaTime) {
  return plat::math::SmoothDampQuat(rot, target, deriv, time, deltaTime);
}

// The rate is half the product of the spin, as a quaternion with w 0, and the rotation. At the
// identity, 2 rad/s about y gives (0, 1, 0, 0).
plat::Vec4 QuaternionUtil::AngVelToDeriv(const plat::Quat& current, const plat::Vec3& angVel) {
  const plat::Quat spin(0, angVel.x, angVel.y, angVel.z);
  const plat::Quat rate = spin * current;
  return Components(rate) * 0.5f;
}

plat::Vec3 QuaternionUtil::DerivToAngVel(const plat::Quat& current, const plat::Vec4& deriv) {
  const plat::Quat spin = FromComponents(deriv) * glm::conjugate(current);
  return plat::Vec3(spin.x, spin.y, spin.z) * 2.0f;
}

plat::Quat QuaternionUtil::IntegrateRotation(const plat::Quat& rotation, const plat::Vec3& angularVelocity,
                                             float deltaTime) {
  // Also returns the rotation unchanged for a zero or negative step.
  if (deltaTime < std::numeric_limits<float>::min()) return rotation;
  const plat::Vec4 stepped = Components(rotation) + AngVelToDeriv(rotation, angularVelocity) * deltaTime;
  const float length = glm::length(stepped);
  // Avoids dividing by a length near zero.
  if (length <= 1e-5f) return rotation;
  return FromComponents(stepped / length);
}
