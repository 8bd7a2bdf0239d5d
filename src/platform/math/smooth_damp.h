#pragma once
// Critically damped approach of a value toward a target. The caller keeps the velocity between
// calls; smoothTime is roughly the time to reach the target, floored at 0.0001 s.
#include <limits>

#include "platform/math/types.h"

namespace plat::math {

inline constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The speed limit applies to the length of the change vector.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);

// Damps the four components of a rotation (target flipped into current's hemisphere) with no
// speed limit, then renormalises. derivative holds (x, y, z, w) rates between calls; after each
// step its part along the result is removed so it stays tangent to the unit sphere. A step too
// small to measure returns current unchanged.
Quat SmoothDampQuat(const Quat& current, const Quat& target, Vec4& derivative, float smoothTime,
                    float deltaTime);

}  // namespace plat::math
