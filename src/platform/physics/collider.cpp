/*
 * Keeps a collider registered with the physics world while it is enabled, and passes changes on to
 * it. The world pointer doubles as the registered flag: each call to the world through it is
 * skipped while it is null.
 */
#include "platform/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace plat {

namespace {
uint64_t nextSerial = 0;
}  // namespace

Collider::Collider() : serial_(++nextSerial) {}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Flushing may change body_, so it has to come before the read.
  if (world_ && !placed_) world_->Flush();  // a body added or removed since the last step
  return body_;
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (world_) world_->ColliderChanged(this);
}

void Collider::Refresh() {
  // Marked before the world is told; SetTrigger leaves this flag alone.
  shapeDirty_ = true;
  if (world_) world_->ColliderChanged(this);
}

void Collider::BaseFields(FieldVisitor& f) { f("isTrigger", isTrigger_); }

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Instance()) {
    w->AddCollider(this);
  } else {
    Log::Warning(name(), "No physics world: the collider does nothing");
  }
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

}  // namespace plat
