/*
 * Manages a Bullet hinge between two bodies, or a body and the world. CreateConstraint turns the
 * local anchor and axis into two centre-of-mass frames that share one orientation in the world.
 * BeforeStep then clears the feedback and applies the spring, and AfterStep reads what the solver
 * wrote and breaks the joint if a limit is exceeded. Handlers are called separately, in
 * NotifyBreak, once the constraint is gone.
 */
#include "platform/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/joint_break.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace plat {
PLAT_REGISTER_COMPONENT(HingeJoint);

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

// Allocated once and reused by each rebuilt constraint, which keeps a plain pointer to it.
HingeJoint::HingeJoint() : feedback_(std::make_unique<btJointFeedback>()) {}

HingeJoint::~HingeJoint() {
  if (world_) world_->RemoveHinge(this);
}

void HingeJoint::OnEnable() {
  // A broken joint stays out of the world even when it is enabled again.
  if (broken_) return;
  if (PhysicsWorld* w = PhysicsWorld::Instance()) w->AddHinge(this);
}

void HingeJoint::OnDisable() {
  if (world_) world_->RemoveHinge(this);
}

void HingeJoint::Fields(FieldVisitor& f) {
  f("connectedBody", connectedBody);
  f("anchor", anchor);
  f("axis", axis);
  f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
  f("connectedAnchor", connectedAnchor);
  f("useLimits", useLimits);
  f("limitMin", limits.min);
  f("limitMax", limits.max);
  f("limitBounciness", limits.bounciness);
  f("useSpring", useSpring);
  f("spring", spring.spring);
  f("damper", spring.damper);
  f("targetPosition", spring.targetPosition);
  f("breakForce", breakForce);
  f("breakTorque", breakTorque);
  f("enableCollision", enableCollision);
}

void HingeJoint::Apply() {
  if (!world_) return;
  DestroyConstraint();
  CreateConstraint(*world_);
}

void HingeJoint::CreateConstraint(PhysicsWorld& world) {
  Rigidbody* own = GetComponent<Rigidbody>();
  if (!own || !own->btBody() || own->world_ != &world) {
    Log::Warning(name(), "Hinge joint needs a physics body on its object");
    return;
  }
  Rigidbody* other = connectedBody.get();
  // A connected body that is not in this world is treated as absent, so the hinge anchors to the
  // world instead.
  if (other && (!other->btBody() || other->world_ != &world)) other = nullptr;
  if (other == own) {
    Log::Warning(name(), "Hinge joint connected to its own body is ignored");
    return;
  }
  const btRigidBody& rbA = *own->btBody();
  const btTransform comA = rbA.getCenterOfMassTransform();
  Vec3 pivotWorld = transform().TransformPoint(anchor);
  Vec3 axisWorld = transform().TransformDirection(axis);
  if (glm::length(axisWorld) < 1e-6f) axisWorld = transform().right();
  axisWorld = glm::normalize(axisWorld);

  // Frame A: z along the axis, at the anchor, in body A's centre-of-mass frame.
  btVector3 zA = comA.getBasis().transpose() * ToBt(axisWorld);
  btVector3 xA, yA;
  btPlaneSpace1(zA, xA, yA);
  // The constructor takes rows, so this order makes xA, yA and zA the columns.
  btMatrix3x3 basisA(xA.x(), yA.x(), zA.x(), xA.y(), yA.y(), zA.y(), xA.z(), yA.z(), zA.z());
  btTransform frameA(basisA, comA.invXform(ToBt(pivotWorld)));

  // Frame B: the same world frame seen from the connected body (or the world), angle zero now.
  btRigidBody* rbB = other ? other->btBody() : &btTypedConstraint::getFixedBody();
  btTransform comB = other ? rbB->getCenterOfMassTransform() : btTransform::getIdentity();
  if (autoConfigureConnectedAnchor) {
    // Overwrites the field at every rebuild: without a connected body, a pivot at (0, 2, 0) is
    // stored as (0, 2, 0).
    connectedAnchor = other ? other->transform().InverseTransformPoint(pivotWorld) : pivotWorld;
  }
  Vec3 pivotWorldB = other ? other->transform().TransformPoint(connectedAnchor) : connectedAnchor;
  // Read right to left: joint axes to body A, to the world, then into body B. Limits and spring
  // target are therefore measured from the pose at the time of building.
  btMatrix3x3 basisB = comB.getBasis().transpose() * comA.getBasis() * basisA;
  btTransform frameB(basisB, comB.invXform(ToBt(pivotWorldB)));

  body_ = own;
  connected_ = other;
  constraint_ = std::make_unique<btHingeConstraint>(*own->btBody(), *rbB, frameA, frameB, false);
  if (useLimits) {
    constraint_->setLimit(limits.min * kDegToRad, limits.max * kDegToRad, 0.9f, 0.3f,
                          std::clamp(limits.bounciness, 0.0f, 1.0f));
  }
  constraint_->setJointFeedback(feedback_.get());
  constraint_->enableFeedback(true);
  // The last argument turns collisions between the linked bodies off, hence the negation.
  world.dynamicsWorld()->addConstraint(constraint_.get(), !enableCollision);
  own->btBody()->activate(true);
}

// The world must let go of the constraint before reset frees it. The cached bodies are the ones
// actually linked, even if connectedBody has changed since; they are woken because a sleeping body
// would not react to losing the joint.
void HingeJoint::DestroyConstraint() {
  if (constraint_ && world_) world_->dynamicsWorld()->removeConstraint(constraint_.get());
  if (body_ && body_->btBody()) body_->btBody()->activate(true);
  if (connected_ && connected_->btBody()) connected_->btBody()->activate(true);
  constraint_.reset();
  body_ = nullptr;
  connected_ = nullptr;
}

float HingeJoint::angle() const { return constraint_ ? float(constraint_->getHingeAngle()) * kRadToDeg : 0.0f; }

void HingeJoint::BeforeStep(float dt) {
  *feedback_ = btJointFeedback();
  if (!constraint_ || !useSpring) return;
  btRigidBody& a = constraint_->getRigidBodyA();
  btRigidBody& b = constraint_->getRigidBodyB();
  // Column 2 is the z axis, which CreateConstraint laid along the hinge.
  btVector3 axisWorld = a.getCenterOfMassTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
  float current = float(constraint_->getHingeAngle());
  float relative = float((a.getAngularVelocity() - b.getAngularVelocity()).dot(axisWorld));
  // Works in radians: spring 10, damper 1, target 90 degrees, angle 0 and relative speed 2 give 10
  // * 1.571 - 2 = 13.7. This torque goes straight to the bodies, so it is not part of the feedback
  // compared with breakTorque.
  float torque = spring.spring * (spring.targetPosition * kDegToRad - current) - spring.damper * relative;
  a.applyTorque(axisWorld * torque);
  // Without a connected body, B is Bullet's fixed body and needs no reaction.
  if (connected_) b.applyTorque(-axisWorld * torque);
  a.activate();
}

bool HingeJoint::AfterStep(float dt) {
  if (!constraint_) return false;
  lastForce_ = FromBt(feedback_->m_appliedForceBodyA);
  lastTorque_ = FromBt(feedback_->m_appliedTorqueBodyA);
  // Exceeding either limit is enough; the default infinities are never exceeded.
  bool overForce = glm::length(lastForce_) > breakForce;
  bool overTorque = glm::length(lastTorque_) > breakTorque;
  if (!overForce && !overTorque) return false;
  DestroyConstraint();
  broken_ = true;
  return true;
}

void HingeJoint::NotifyBreak() {
  GameObject* owner = gameObject();
  Ref<HingeJoint> self(this);
  // The size is read again each round because a listener may change the component list.
  for (size_t i = 0; i < owner->components().size(); ++i) {
    Component* c = owner->components()[i].get();
    if (!c->IsAlive()) continue;
    if (auto* listener = dynamic_cast<JointBreakListener*>(c)) listener->OnJointBreak(breakForce);
    // A listener may destroy this joint, after which its members must not be touched.
    if (!self) return;
  }
  // The breakForce limit is sent, not the measured force, even when torque caused the break.
  broken.Invoke(breakForce);
  if (self && world_) world_->RemoveHinge(this);
  if (self) owner->scene()->Destroy(this);
}

}  // namespace plat
