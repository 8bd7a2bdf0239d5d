#pragma once
// The target-following computation of the automatic drivers: from the car's motion and the aim
// marker that its waypoint tracker moves ahead of it, the desired speed (slowed by caution near
// the marker or while the car spins), the throttle with its slow wander, and the steering towards
// a point that wanders a little sideways of the marker. The player's driving input and the follow
// driver derive from it, so its tuning fields are theirs and keep the names the templates use.
#include "platform/math/types.h"

namespace plat {
class FieldVisitor;
}

enum class BrakeCondition { NeverBrake = 0, TargetDirectionDifference = 1, TargetDistance = 2 };

// What the computation reads of the car and of its aim marker, in world space.
struct FollowCar {
  plat::Vec3 position{0};
  plat::Quat rotation{1, 0, 0, 0};
  plat::Vec3 velocity{0};
  plat::Vec3 angularVelocity{0};  // radians per second
  float currentSpeed = 0;          // what the vehicle measured in its last physics step
};

struct FollowTarget {
  plat::Vec3 position{0};
  plat::Vec3 forward{0, 0, 1};
  plat::Vec3 right{1, 0, 0};
};

struct FollowDemand {
  float caution = 0;        // 0 (none) .. 1 (full)
  float desiredSpeed = 0;
  plat::Vec3 aimPoint{0};
  float throttle = 0;       // before the wander, -1..1
  float throttleWander = 1;
  float steer = 0;          // -1..1
};

class TargetFollower {
 public:
  float maxSpeed = 100;
  float m_CautiousSpeedFactor = 0.05f;
  float m_CautiousMaxAngle = 50;
  float m_CautiousMaxDistance = 100;
  float m_CautiousAngularVelocityFactor = 30;
  float m_SteerSensitivity = 0.05f;
  float m_AccelSensitivity = 0.04f;
  float m_BrakeSensitivity = 1;
  float m_LateralWanderDistance = 3;
  float m_LateralWanderSpeed = 0.1f;
  float m_AccelWanderAmount = 0.1f;
  float m_AccelWanderSpeed = 0.1f;
  BrakeCondition m_BrakeCondition = BrakeCondition::TargetDistance;
  float m_RandomPerlin = 0;
  // Avoidance state: nothing in the game sets it, so the avoidance branch stays inert.
  float m_AvoidOtherCarTime = 0;
  float m_AvoidOtherCarSlowdown = 0;
  float m_AvoidPathOffset = 0;
  // Velocity factor per coasting step while the car coasts to a halt off the driving screen; it
  // shrinks by a growing step every step.
  float frictionK = 0.9999f;
  float frictionKDelta = 0.00005f;
  // The coasting steps were tuned as one per frame at 120 frames per second. A frame takes as
  // many steps as fit in its time, so the car slows down in the same seconds at any frame rate
  // (at one step a frame, a car rolling out after the finish at 30 fps kept most of its speed,
  // slid sideways on landing from the ramp and left the end road).
  static constexpr float kCoastStepsPerSecond = 120;

  // The tuning fields above, as the templates name them.
  void TuningFields(plat::FieldVisitor& f);
  // The next coasting step's factor; the one after is a little smaller.
  float NextCoastFactor();
  // The coasting factor of a frame `dt` seconds long: the product of the steps due in it.
  float CoastFactor(float dt);

  // Share of caution, 0..1, for the car's heading and spin and the marker.
  float Caution(const FollowCar& car, const FollowTarget& target) const;
  // The whole computation at game time `time`.
  FollowDemand Follow(const FollowCar& car, const FollowTarget& target, float time) const;

  // Angle in degrees of a world point in the car's frame, positive to the right.
  static float Bearing(const FollowCar& car, const plat::Vec3& worldPoint);

 private:
  // Coasting steps due but not yet taken (a frame shorter than a step carries its share over).
  float coastStepsDue_ = 0;
};
