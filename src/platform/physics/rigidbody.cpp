/*
 * Implements a physics body component that works with or without a Bullet body behind it. Setters
 * check their input and keep the value in the component; while body_ exists they also pass it to
 * Bullet or have the world re-read the body through BodyChanged. State getters read the live body
 * if there is one, otherwise the stored value or the transform. Enabling and disabling register
 * and unregister the component with the PhysicsWorld. Bullet places a body by its centre of mass
 * and the transform by the object's origin, so the pose methods convert between the two with
 * centerOfMass_.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Rigidbody);

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(this);
  // Partners hold raw pointers to this body, so it must leave their lists before its memory goes.
  for (Rigidbody* other : passThrough_) std::erase(other->passThrough_, this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Instance()) {
    w->AddBody(this);
  } else {
    Log::Warning(name(), "No physics world: the body does not move");
  }
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::Fields(FieldVisitor& f) {
  // What the physics can simulate: a zero mass would make the body immovable, a tiny one
  // lets any contact fling it to infinity.
  f("mass", mass_, FieldRange<float>{1e-2f, 1e6f});
  f("drag", drag_, FieldRange<float>{0, 1e4f});
  f("angularDrag", angularDrag_, FieldRange<float>{0, 1e4f});
  f("maxAngularVelocity", maxAngularVelocity_, FieldRange<float>{0, 1e4f});
  f("isKinematic", isKinematic_);
  f("useGravity", useGravity_);
  f("interpolation", interpolation_);
}

// Returns true when the value is rejected, so callers leave at once and the old state stands. The
// rotation setters pass a NaN vector just to get the log message.
bool Rigidbody::Refuse(const Vec3& v, const char* what) const {
  if (IsFinite(v)) return false;
  Log::Error(name(), std::string("Rigidbody refused a non-finite ") + what);
  return true;
}

void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) {
    Log::Error(name(), "Rigidbody mass must be a positive number; keeping " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (body_) world_->BodyChanged(this);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (Refuse(local, "centre of mass")) return;
  centerOfMass_ = local;
  // The flag separates a centre chosen by the caller from one that follows the colliders.
  centerOfMassSet_ = true;
  if (body_) world_->BodyChanged(this);
}

// Clears only the flag; centerOfMass_ itself is not changed here.
void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  if (body_) world_->BodyChanged(this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (body_) return FromBt(body_->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centerOfMass_;
}

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (Refuse(v, "velocity")) return;
  // Stored even while a body exists, so it holds the last velocity set here, not the simulated
  // one.
  pendingVelocity_ = v;
  if (!body_) return;
  body_->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so a real velocity has to wake it. Setting zero leaves a
  // sleeping body asleep.
  if (glm::dot(v, v) > 0) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (Refuse(w, "angular velocity")) return;
  Vec3 limited = w;
  float len = glm::length(w);
  // Shortens the vector but keeps its axis: with a limit of 7, (0,14,0) becomes (0,7,0).
  if (len > maxAngularVelocity_ && len > 0) limited *= maxAngularVelocity_ / len;
  pendingAngularVelocity_ = limited;
  if (!body_) return;
  body_->setAngularVelocity(ToBt(limited));
  if (len > 0) body_->activate(true);
}

// Only stored; Bullet's own damping stays at zero, see ApplyFlags.
void Rigidbody::SetDrag(float d) {
  if (!std::isfinite(d) || d < 0) return Log::Error(name(), "Rigidbody drag must be zero or more");
  drag_ = d;
}

void Rigidbody::SetAngularDrag(float d) {
  if (!std::isfinite(d) || d < 0) return Log::Error(name(), "Rigidbody angular drag must be zero or more");
  angularDrag_ = d;
}

// Does not touch the current spin; SetAngularVelocity applies the new limit from its next call.
void Rigidbody::SetMaxAngularVelocity(float w) {
  if (!std::isfinite(w) || w < 0) return Log::Error(name(), "Rigidbody maximum angular velocity must be zero or more");
  maxAngularVelocity_ = w;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // A target set in the old mode must not be carried into the new one.
  hasKinematicTarget_ = false;
  // The switch changes the mass properties as well as the flags, so ApplyFlags alone would not do.
  if (body_) world_->BodyChanged(this);
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (body_) ApplyFlags();
}

Vec3 Rigidbody::position() const {
  if (!body_) return transform().position();
  const btTransform& t = body_->getCenterOfMassTransform();
  // Steps back from the centre of mass to the object's origin. With a local centre of (0,0.5,0)
  // and an unturned body at (0,2,0), the origin is (0,1.5,0).
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * centerOfMass_;
}

Quat Rigidbody::rotation() const {
  return body_ ? FromBt(body_->getCenterOfMassTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
  if (Refuse(p, "position")) return;
  if (!body_) return transform().SetPosition(p);
  btTransform t = body_->getCenterOfMassTransform();
  t.setOrigin(ToBt(p + FromBt(t.getRotation()) * centerOfMass_));
  body_->setCenterOfMassTransform(t);
  // The interpolation pose has to jump as well, or Bullet could take the teleport for motion from
  // the old place.
  body_->setInterpolationWorldTransform(t);
  hasKinematicTarget_ = false;
  body_->activate(true);
  transform().SetPosition(p);
  // Read back from the transform instead of copied from p, so a later comparison with the
  // transform finds no difference and does not take this for a move by game code. Setting all
  // three also keeps smoothing from sliding across the jump.
  syncedPosition_ = simulatedPosition_ = previousPosition_ = transform().position();
  showingSmoothedPose_ = false;
}

void Rigidbody::SetRotation(const Quat& q) {
  if (!IsFinite(q)) return (void)Refuse(Vec3(NAN), "rotation");
  Quat r = glm::normalize(q);
  if (!body_) return transform().SetRotation(r);
  // Taken before the body turns, so that the object rotates about its origin. The centre of mass
  // moves around that origin on the next line.
  Vec3 p = position();
  btTransform t(ToBt(r), ToBt(p + r * centerOfMass_));
  body_->setCenterOfMassTransform(t);
  body_->setInterpolationWorldTransform(t);
  hasKinematicTarget_ = false;
  body_->activate(true);
  transform().SetRotation(r);
  syncedRotation_ = simulatedRotation_ = previousRotation_ = transform().rotation();
  showingSmoothedPose_ = false;
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (Refuse(p, "position")) return;
  if (!body_ || !isKinematic_) return SetPosition(p);
  // A target is a whole pose. The first move fills the other half with the current value; a later
  // one keeps what MoveRotation already asked for, so the two can be combined in either order.
  if (!hasKinematicTarget_) kinematicRotation_ = rotation();
  kinematicPosition_ = p;
  hasKinematicTarget_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!IsFinite(q)) return (void)Refuse(Vec3(NAN), "rotation");
  if (!body_ || !isKinematic_) return SetRotation(q);
  if (!hasKinematicTarget_) kinematicPosition_ = position();
  kinematicRotation_ = glm::normalize(q);
  hasKinematicTarget_ = true;
}

// Does nothing without a body or on a kinematic one. Force and Acceleration build up until the
// step, while the impulse modes change the velocity at once. The modes that ignore mass multiply
// by it because Bullet divides by it: an acceleration of 2 at mass 1000 is applied as a force of
// 2000.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (Refuse(force, "force") || !body_ || isKinematic_) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
  }
  body_->activate();
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (Refuse(torque, "torque") || !body_ || isKinematic_) return;
  btVector3 t = ToBt(torque);
  // Mass-free modes scale by the inertia so the angular acceleration is what was asked for.
  btMatrix3x3 inertiaWorld = body_->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Acceleration: body_->applyTorque(inertiaWorld * t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body_->applyTorqueImpulse(inertiaWorld * t); break;
  }
  body_->activate();
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (Refuse(force, "force") || Refuse(worldPoint, "force position") || !body_ || isKinematic_) return;
  btVector3 f = ToBt(force);
  // Bullet expects the lever arm from the centre of mass, in world axes, not the point itself.
  btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, rel); break;
    // Scaling by mass makes the linear change independent of it; the spin still depends on the
    // inertia.
    case ForceMode::Acceleration: body_->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, rel); break;
  }
  body_->activate();
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!body_) return pendingVelocity_;
  return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// The point is measured from the object's origin, not from the centre of mass.
Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
  return GetPointVelocity(position() + rotation() * localPoint);
}

void Rigidbody::Refresh() {
  if (body_) world_->BodyChanged(this);
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  // Velocities are cleared first, so the body does not resume its old motion when it wakes.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IgnoreCollisionWith(Rigidbody& other, bool ignore) {
  if (!body_ || !other.body_ || &other == this) return false;
  if (ignore == IgnoresCollisionWith(other)) return true;  // Bullet would hold a pair twice
  // Both lists change together. That symmetry lets IgnoresCollisionWith look at one side only and
  // lets the destructor find every partner.
  if (ignore) {
    passThrough_.push_back(&other);
    other.passThrough_.push_back(this);
  } else {
    std::erase(passThrough_, &other);
    std::erase(other.passThrough_, this);
  }
  body_->setIgnoreCollisionCheck(other.body_.get(), ignore);
  other.body_->setIgnoreCollisionCheck(body_.get(), ignore);
  return true;
}

bool Rigidbody::IgnoresCollisionWith(const Rigidbody& other) const {
  return std::find(passThrough_.begin(), passThrough_.end(), &other) != passThrough_.end();
}

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

// Needs body_. Zero mass makes a kinematic body immovable by contacts, but Bullet also marks such
// a body static, so ApplyFlags has to run afterwards to clear that mark.
void Rigidbody::ApplyMassProperties() {
  if (isKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body_->setMassProps(mass_, ToBt(inertia_));
  }
  // Refreshes the world-space inverse inertia for the current rotation; AddTorque reads it.
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyFlags() {
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body_->setCollisionFlags(flags);
  // The flag keeps Bullet's world from giving the body its own gravity when the body is added,
  // which would undo the zero set below.
  int bodyFlags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!useGravity_) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body_->setFlags(bodyFlags);
  body_->setGravity(useGravity_ && !isKinematic_ && world_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
  if (isKinematic_) {
    // A kinematic body must not fall asleep while game code may still move it.
    body_->setActivationState(DISABLE_DEACTIVATION);
  } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
    // Plain setActivationState does not leave DISABLE_DEACTIVATION, so a body that turns dynamic
    // has to be forced out or it could never sleep again.
    body_->forceActivationState(ACTIVE_TAG);
  }
  body_->setDamping(0, 0);  // drag is applied by the world, with the engine's formula
}

}  // namespace plat
