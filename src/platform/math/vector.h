#pragma once
// Vector helpers (angles in degrees) and the normalised interpolation of rotations.
#include "platform/math/types.h"

namespace plat::math {

// Unsigned angle between two vectors in [0, 180]; 0 when either is (nearly) zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle from -> to, negative when the turn is clockwise seen from the tip of axis.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// v without its component along planeNormal (v itself for a zero normal).
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// The component of v along onNormal (zero for a zero normal).
Vec3 Project(const Vec3& v, const Vec3& onNormal);
// Steps current toward target by at most maxDistance, landing exactly on it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// v shortened to maxLength when longer.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// direction mirrored off the plane of normal (normal of unit length).
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
float SqrMagnitude(const Vec3& v);

// Four-component interpolation of rotations, t clamped to [0, 1], renormalised. b is taken in
// a's hemisphere first, so the blend turns the short way and never collapses to zero.
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);

}  // namespace plat::math
