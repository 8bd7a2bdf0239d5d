#pragma once
// A physics body. Its shape is the compound of every collider on its object and below it (up to
// the next body). After each world step the object's transform takes the body's pose; when game
// code moves the object, the body follows (a teleport for a dynamic body, a pushing move for a
// kinematic one). Angular values are in radians per second.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/physics/physics_types.h"

class btRigidBody;
class btCompoundShape;

namespace plat {

class PhysicsWorld;
class Collider;

class Rigidbody : public Component {
  PLAT_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // In the object's local frame. Set explicitly it stays; otherwise it follows the colliders.
  Vec3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  Vec3 inertiaTensor() const { return inertia_; }

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }

  // The body's pose (the object's origin), which may lead the transform inside a step.
  Vec3 position() const;
  Quat rotation() const;
  // Teleports: no velocity is implied.
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Kinematic moves reach the target by the end of the next step, pushing what is in the way.
  // On a dynamic body they teleport.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Velocity of the body's material at a world point (linear plus rotation's share).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

  // Rebuilds the shape and re-reads the layer (after moving colliders or changing the layer).
  void Refresh();

  // This body and the other pass through each other from now on (a part knocked off a car and
  // the car), also after either is disabled and enabled again, until one of them is destroyed.
  // Both must be registered with a world; false if not.
  bool IgnoreCollisionWith(Rigidbody& other, bool ignore = true);
  bool IgnoresCollisionWith(const Rigidbody& other) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

  // The Bullet body while registered with a world, else null.
  btRigidBody* btBody() const { return body_.get(); }
  bool registered() const { return world_ != nullptr; }
  // Velocity at a point as it was before the current step (contact reports use it).
  Vec3 preStepVelocityAt(const Vec3& worldPoint) const {
    return preStepVelocity_ + glm::cross(preStepAngularVelocity_, worldPoint - preStepCenter_);
  }

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;
  friend class HingeJoint;
  bool Refuse(const Vec3& v, const char* what) const;
  void ApplyMassProperties();
  void ApplyFlags();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  Vec3 centerOfMass_{0};
  bool centerOfMassSet_ = false;
  Vec3 inertia_{1, 1, 1};
  // Kept while not registered, handed to the body when it is created.
  Vec3 pendingVelocity_{0};
  Vec3 pendingAngularVelocity_{0};

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> members_;  // the compound's children, by child index
  // Bodies this one passes through, both ways. Bullet keeps such pairs as raw pointers to its
  // bodies, so the world takes them out of the partner whenever this body's Bullet body goes:
  // a pointer left behind would make the car ignore whatever body is next made at that address.
  std::vector<Rigidbody*> passThrough_;
  bool shapeDirty_ = true;
  bool inWorld_ = false;
  int depth_ = 0;
  bool hasKinematicTarget_ = false;
  Vec3 kinematicPosition_{0};
  Quat kinematicRotation_{1, 0, 0, 0};
  // The pose last written to (or read from) the transform, to notice game code moving it.
  Vec3 syncedPosition_{0};
  Quat syncedRotation_{1, 0, 0, 0};
  // The object's pose after the last two steps, for smoothing, and whether a smoothed pose shows.
  Vec3 simulatedPosition_{0}, previousPosition_{0};
  Quat simulatedRotation_{1, 0, 0, 0}, previousRotation_{1, 0, 0, 0};
  bool showingSmoothedPose_ = false;
  // State before the step, for relative velocities of contacts and the refusal fallback.
  Vec3 preStepVelocity_{0};
  Vec3 preStepAngularVelocity_{0};
  Vec3 preStepCenter_{0};
};

}  // namespace plat
