#pragma once
// The wheel physics primitive: a ray-cast suspension with a spring and a damper, tyre forces from
// forward and sideways friction curves scaled by the suspension load, and a spinning wheel driven
// by motor and brake torque. It sits on its own object below a Rigidbody and pushes the nearest
// body above it. The mount point is the object's position plus `center`; the wheel hangs up to
// suspensionDistance below it along the object's down axis.
#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/layers.h"
#include "platform/physics/wheel_friction_curve.h"

namespace plat {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 forwardDir{0};
  Vec3 sidewaysDir{0};
  float force = 0;         // suspension force at the contact (N)
  float forwardSlip = 0;   // tyre surface speed minus ground speed along the wheel (units/s)
  float sidewaysSlip = 0;  // ground speed across the wheel (units/s)
  // What the wheel stood on at the step. Obstacle pieces and barriers are destroyed under the
  // cars, and the hit is read (and copied) until the next step: a destroyed ground reads null.
  Ref<Collider> collider;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

class WheelCollider : public Component {
  PLAT_COMPONENT(WheelCollider)
 public:
  WheelCollider();
  ~WheelCollider() override;

  // Set-up, usually from the template.
  float mass = 20.0f;
  float radius = 0.5f;
  float wheelDampingRate = 0.25f;
  float suspensionDistance = 0.3f;
  float forceAppPointDistance = 0.0f;
  Vec3 center{0};
  JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};  // targetPosition 0 = fully extended, 1 = compressed
  int raycastMask = Layers::kDefaultRaycastLayers;

  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& curve);
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& curve);

  // Inputs (N*m and degrees); non-finite values are refused.
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque);
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque);
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees);

  float rpm() const { return angularVelocity_ * 9.5492966f; }
  bool isGrounded() const { return grounded_; }
  // False when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Centre and rotation of the visible wheel (steer and spin included).
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  Rigidbody* attachedRigidbody() const { return body_; }

  // Sub-steps of the tyre integration per physics step: `stepsBelow` while the body is slower
  // than speedThreshold, `stepsAbove` otherwise. Applies to every wheel of the same body.
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
  int substepsFor(float speed) const { return speed < substepThreshold_ ? substepsBelow_ : substepsAbove_; }

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 private:
  friend class PhysicsWorld;
  void BeforeStep(PhysicsWorld& world, float dt);
  void IntegrateFreeSpin(float dt);
  float Inertia() const { return std::max(0.5f * mass * radius * radius, 1e-4f); }

  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_ = DefaultSidewaysFriction();
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  float substepThreshold_ = 5.0f;
  int substepsBelow_ = 5;
  int substepsAbove_ = 1;

  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  int wheelsOnBody_ = 1;
  bool grounded_ = false;
  WheelHit hit_;
  float compression_ = 0;
  float angularVelocity_ = 0;  // rad/s about the axle
  float spinAngle_ = 0;        // degrees, for the pose
};

}  // namespace plat
