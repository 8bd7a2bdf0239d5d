#pragma once
// Rotations in the engine's convention: Euler angles (x, y, z) in degrees build
// yaw(y) * pitch(x) * roll(z), so roll is applied first, then pitch, then yaw.
#include "platform/math/types.h"

namespace plat::math {

Quat FromEuler(const Vec3& eulerDegrees);
Quat FromEuler(float x, float y, float z);
// Euler angles of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float angleDegrees, const Vec3& axis);
// Puts the local z axis on forward and the local y axis as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
// The rotation that turns direction from onto direction to.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Normalized(const Quat& q);
inline Quat Identity() { return Quat(1, 0, 0, 0); }

}  // namespace plat::math
