#pragma once
// Rotation helpers of the chase camera: a critically damped approach of a rotation, and the
// conversions between an angular velocity and the rate of change of a rotation's components.
// Derivatives are (x, y, z, w) rates of the quaternion's components.
#include "platform/math/types.h"

class QuaternionUtil {
 public:
  // Damps rot toward target over the frame time (Time::deltaTime()); deriv carries the rate
  // between calls. A frame too short to measure returns rot unchanged.
  static plat::Quat SmoothDamp(const plat::Quat& rot, const plat::Quat& target, plat::Vec4& deriv, float time);
  // Same, with an explicit step length.
  static plat::Quat SmoothDamp(const plat::Quat& rot, const plat::Quat& target, plat::Vec4& deriv, float time,
                               float deltaTime);

  // Rate of the components of `current` while it turns at angVel (radians per second, world).
  static plat::Vec4 AngVelToDeriv(const plat::Quat& current, const plat::Vec3& angVel);
  // The angular velocity (radians per second) that the component rate deriv describes.
  static plat::Vec3 DerivToAngVel(const plat::Quat& current, const plat::Vec4& deriv);
  // One explicit step of a rotation turning at angularVelocity for deltaTime, renormalised.
  static plat::Quat IntegrateRotation(const plat::Quat& rotation, const plat::Vec3& angularVelocity, float deltaTime);
};
