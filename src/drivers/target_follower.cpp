/*
 * Turns a car's motion and its aim marker into a speed, throttle and steering demand, and
 * separately yields the factor by which a coasting car loses speed. The demand path is const:
 * caution lowers the desired speed, its gap to the current speed sets the throttle, and the
 * bearing of a sideways-shifted aim point sets the steering. Coasting keeps state between calls,
 * so its factor should be taken once per frame.
 */
#include "drivers/target_follower.h"

#include "platform/core/fields.h"

#include <algorithm>
#include <cmath>

#include "platform/math/perlin.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

namespace {
using plat::Vec3;
using plat::math::Clamp01;

constexpr float kRadToDeg = 57.29578f;

// The direction the caution rules compare with the marker: the nose, or the velocity once the
// car moves at more than a tenth of its top speed (a sliding car is judged by where it goes).
Vec3 Heading(const FollowCar& car, float maxSpeed) {
  if (glm::length(car.velocity) > maxSpeed * 0.1f) return car.velocity;
  return car.rotation * plat::axis::Forward;
}

// With the default factor 30 and angle 50, a spin of 1 rad/s gives 0.6, and about 1.67 rad/s gives
// full caution. A zero angle switches the rule off instead of dividing by zero.
float SpinCaution(const FollowCar& car, float factor, float maxAngle) {
  if (maxAngle == 0) return 0;
  return Clamp01(glm::length(car.angularVelocity) * factor / maxAngle);
}
}  // namespace

float TargetFollower::Caution(const FollowCar& car, const FollowTarget& target) const {
  switch (m_BrakeCondition) {
    case BrakeCondition::NeverBrake:
      return 0;
    case BrakeCondition::TargetDirectionDifference: {
      // Angle() is 0 when either vector is zero.
      float corner = plat::math::Angle(Heading(car, maxSpeed), target.forward);
      float spin = glm::length(car.angularVelocity) * m_CautiousAngularVelocityFactor;
      if (m_CautiousMaxAngle == 0) return 0;
      // The worse of corner and spin decides; they are not added up.
      return Clamp01(std::max(corner, spin) / m_CautiousMaxAngle);
    }
    case BrakeCondition::TargetDistance: {
      float distanceCaution = 0;
      if (m_CautiousMaxDistance != 0) {
        float d = glm::length(target.position - car.position);
        // Rises linearly as the marker gets nearer: with the default 100, a marker 25 away gives
        // (25 - 100) / -100 = 0.75, and one 100 or more away gives 0.
        distanceCaution = Clamp01((d - m_CautiousMaxDistance) / (0 - m_CautiousMaxDistance));
      }
      float spinCaution = SpinCaution(car, m_CautiousAngularVelocityFactor, m_CautiousMaxAngle);
      return std::max(spinCaution, distanceCaution);
    }
  }
  return 0;
}

float TargetFollower::Bearing(const FollowCar& car, const Vec3& worldPoint) {
  Vec3 local = glm::inverse(car.rotation) * (worldPoint - car.position);
  // Height in the car's frame is ignored. A point dead ahead gives 0, one directly to the right
  // 90.
  return std::atan2(local.x, local.z) * kRadToDeg;
}

FollowDemand TargetFollower::Follow(const FollowCar& car, const FollowTarget& target, float time) const {
  FollowDemand out;
  out.caution = Caution(car, target);
  out.desiredSpeed = plat::math::Lerp(maxSpeed, maxSpeed * m_CautiousSpeedFactor, out.caution);

  float offset;
  if (time < m_AvoidOtherCarTime) {
    out.desiredSpeed *= m_AvoidOtherCarSlowdown;
    offset = m_AvoidPathOffset;
  } else {
    // Noise in 0..1 is stretched to -1..1, so the default distance shifts the aim point up to 3
    // units to either side.
    offset = (2 * plat::math::PerlinNoise(time * m_LateralWanderSpeed, m_RandomPerlin) - 1) * m_LateralWanderDistance;
  }
  out.aimPoint = target.position + target.right * offset;

  float sensitivity = out.desiredSpeed < car.currentSpeed ? m_BrakeSensitivity : m_AccelSensitivity;
  // By default, 10 units/s too slow gives 0.4 throttle, while 1 unit/s too fast already gives full
  // braking.
  out.throttle = std::clamp((out.desiredSpeed - car.currentSpeed) * sensitivity, -1.0f, 1.0f);
  out.throttleWander = (1 - m_AccelWanderAmount) +
                       plat::math::PerlinNoise(time * m_AccelWanderSpeed, m_RandomPerlin) * m_AccelWanderAmount;

  // At the default sensitivity 0.05, full lock is reached 20 degrees off the nose.
  out.steer = std::clamp(Bearing(car, out.aimPoint) * m_SteerSensitivity, -1.0f, 1.0f);
  return out;
}

void TargetFollower::TuningFields(plat::FieldVisitor& f) {
  f("maxSpeed", maxSpeed);
  f("m_CautiousSpeedFactor", m_CautiousSpeedFactor);
  f("m_CautiousMaxAngle", m_CautiousMaxAngle);
  f("m_CautiousMaxDistance", m_CautiousMaxDistance);
  f("m_CautiousAngularVelocityFactor", m_CautiousAngularVelocityFactor);
  f("m_SteerSensitivity", m_SteerSensitivity);
  f("m_AccelSensitivity", m_AccelSensitivity);
  f("m_BrakeSensitivity", m_BrakeSensitivity);
  f("m_LateralWanderDistance", m_LateralWanderDistance);
  f("m_LateralWanderSpeed", m_LateralWanderSpeed);
  f("m_AccelWanderAmount", m_AccelWanderAmount);
  f("m_AccelWanderSpeed", m_AccelWanderSpeed);
  f("m_BrakeCondition", m_BrakeCondition);
  f("m_RandomPerlin", m_RandomPerlin);
  f("m_AvoidOtherCarTime", m_AvoidOtherCarTime);
  f("m_AvoidOtherCarSlowdown", m_AvoidOtherCarSlowdown);
  f("m_AvoidPathOffset", m_AvoidPathOffset);
  f("frictionK", frictionK);
  f("frictionKDelta", frictionKDelta);
}

float TargetFollower::NextCoastFactor() {
  const float factor = frictionK;
  // The step is saved before it grows, so the defaults give 0.9999 first and 0.99985 next.
  const float step = frictionKDelta;
  frictionKDelta *= 1.0005f;
  frictionK -= step;
  return factor;
}

float TargetFollower::CoastFactor(float dt) {
  // A hair of slack: 120 x (1/120 s) lands just under 1 in float, and that frame is one step.
  constexpr float kSlack = 1e-3f;
  // A hitch longer than this (or a frame time that is no number) coasts no further.
  constexpr float kLongestFrame = 1;
  // The comparison is false for NaN, so a bad or negative frame time adds no steps.
  coastStepsDue_ += (dt > 0 ? std::min(dt, kLongestFrame) : 0.0f) * kCoastStepsPerSecond;
  float factor = 1;
  // A 1/30 s frame takes four steps; at 240 fps each frame adds half a step, so one is taken every
  // second frame.
  while (coastStepsDue_ > 1 - kSlack) {
    factor *= NextCoastFactor();
    coastStepsDue_ -= 1;
  }
  // The slack can leave a tiny negative remainder, which is dropped rather than owed by the next
  // frame.
  coastStepsDue_ = std::max(coastStepsDue_, 0.0f);
  return factor;
}
