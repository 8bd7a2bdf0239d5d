#pragma once
// A hinge between the body on this object and a connected body (or the world). Anchor and axis
// are in this object's local space; the connected anchor is in the connected body's local space
// (world space without one). Angles in degrees. When the joint's force exceeds breakForce (or
// its torque breakTorque) after a step, the joint breaks: JointBreakListener components on the
// object and the `broken` event hear of it, then the joint component is destroyed.
#include <limits>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/types.h"

class btHingeConstraint;
struct btJointFeedback;

namespace plat {

class PhysicsWorld;
class Rigidbody;

struct JointLimits {
  float min = 0;
  float max = 0;
  float bounciness = 0;
};

struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;  // degrees
};

class HingeJoint : public Component {
  PLAT_COMPONENT(HingeJoint)
 public:
  HingeJoint();
  ~HingeJoint() override;

  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};
  bool autoConfigureConnectedAnchor = true;
  Vec3 connectedAnchor{0};
  bool useLimits = false;
  JointLimits limits;
  bool useSpring = false;
  JointSpring spring;
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();
  bool enableCollision = false;

  // Raised with the break force when the joint breaks.
  Event<float> broken;

  // Current angle of this body about the axis relative to the connected one, degrees.
  float angle() const;
  // Force and torque the joint applied in the last step.
  Vec3 currentForce() const { return lastForce_; }
  Vec3 currentTorque() const { return lastTorque_; }
  bool isBroken() const { return broken_; }

  // Rebuilds the joint from the fields above (after changing them at run time).
  void Apply();

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 private:
  friend class PhysicsWorld;
  void CreateConstraint(PhysicsWorld& world);
  void DestroyConstraint();
  void BeforeStep(float dt);
  bool AfterStep(float dt);  // true when it broke in this step
  void NotifyBreak();

  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  Rigidbody* connected_ = nullptr;
  std::unique_ptr<btHingeConstraint> constraint_;
  std::unique_ptr<btJointFeedback> feedback_;
  bool broken_ = false;
  Vec3 lastForce_{0};
  Vec3 lastTorque_{0};
};

}  // namespace plat
