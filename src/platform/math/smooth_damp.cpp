/*
 * Moves a number, vector or rotation toward its target one time step per call. The velocity or
 * derivative is updated through a reference, so the caller must pass the same variable back for
 * the same moving value. The number and vector forms share Factors, and the rotation form runs the
 * number form on its four components.
 */
#include "platform/math/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace plat::math {
namespace {

struct DampFactors {
  float omega;
  float decay;
};

DampFactors Factors(float smoothTime, float deltaTime) {
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  return {omega, decay};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  auto [omega, decay] = Factors(smoothTime, deltaTime);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float change = std::clamp(current - target, -maxChange, maxChange);
  // When the speed limit cuts change, the step aims at a nearer point. From 0 toward 10 with
  // maxSpeed 2 and smoothTime 1 it aims at 2, so the overshoot test needs originalTarget.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never pass the target: land on it and stop.
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    result = originalTarget;
    velocity = 0.0f;
  }
  return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  auto [omega, decay] = Factors(smoothTime, deltaTime);
  Vec3 change = current - targetIn;
  float maxChange = maxSpeed * smoothTime;
  float length = glm::length(change);
  // Scaling the whole vector keeps its direction, which clamping each component would not.
  if (length > maxChange) change *= maxChange / length;
  Vec3 target = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 result = target + (change + temp) * decay;
  // A positive dot product means the result lies beyond the target in the direction of travel.
  if (glm::dot(targetIn - current, result - targetIn) > 0.0f) {
    result = targetIn;
    velocity = Vec3(0.0f);
  }
  return result;
}

Quat SmoothDampQuat(const Quat& current, const Quat& targetIn, Vec4& derivative,
                    float smoothTime, float deltaTime) {
  if (deltaTime < std::numeric_limits<float>::denorm_min()) return current;
  Vec4 from(current.x, current.y, current.z, current.w);
  Vec4 to(targetIn.x, targetIn.y, targetIn.z, targetIn.w);
  // Both signs describe the same rotation; flipping takes the shorter way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  Vec4 result;
  for (int i = 0; i < 4; ++i) {
    result[i] = SmoothDamp(from[i], to[i], derivative[i], smoothTime, kNoSpeedLimit, deltaTime);
  }
  float length = glm::length(result);
  if (length <= 0.00001f) {
    // The components cancelled out; a zero rotation would collapse whatever uses it, so hold.
    derivative = Vec4(0.0f);
    return current;
  }
  result /= length;
  derivative -= glm::dot(derivative, result) * result;
  return Quat(result.w, result.x, result.y, result.z);
}

}  // namespace plat::math
