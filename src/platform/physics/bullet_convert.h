/*
 * Overloads picked by argument type, so callers write ToBt or FromBt for vectors, rotations and
 * poses alike.
 */
#pragma once
// Conversions between the engine's glm values and Bullet's. Internal to the physics layer.
#include <btBulletDynamicsCommon.h>

#include "platform/math/types.h"

namespace plat::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's scalar can be built as double, hence the explicit narrowing to float.
inline Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
// Bullet takes w last and glm takes it first, so the order changes in both directions.
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace plat::physics_detail
