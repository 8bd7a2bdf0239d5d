// Where each collider's shape lives: in its body's compound, or in an object of its own (static
// and trigger colliders). Changes are queued by the registration calls and placed here.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace plat {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Counts the ancestors: a root gives 0, its child 1.
int Depth(const GameObject* o) {
  int d = 0;
  for (const GameObject* p = o->parent(); p; p = p->parent()) ++d;
  return d;
}
}  // namespace

void PhysicsWorld::Flush() {
  // While insideBullet_ is set the work stays queued, since the flag is left dirty for a later
  // call.
  if (!bindingDirty_ || insideBullet_) return;
  // Cleared before the work, because ClearBodyShape sets it again; a pass that rebuilds a body
  // therefore leaves one more pass queued.
  bindingDirty_ = false;
  for (Rigidbody* b : bodies_) b->depth_ = Depth(b->gameObject());
  // Parents come before children, so SyncToTransforms, which walks this list, writes a parent's
  // pose first and the child's own world pose after it.
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
  for (Collider* c : colliders_) {
    Rigidbody* want = FindBody(c->gameObject());
    if (want != c->body_) c->placed_ = false;
    if (!c->placed_) PlaceCollider(c);
  }
  // Runs once every collider is placed, so a body with several changed colliders is rebuilt once.
  for (Rigidbody* b : bodies_) {
    if (b->shapeDirty_) RebuildBody(b);
  }
  for (WheelCollider* w : wheels_) w->body_ = FindBody(w->gameObject());
  // A second loop, because the count needs every wheel's body_ to be current. BeforeStep divides
  // the body's mass by it: 1200 over 4 wheels gives 300 each.
  for (WheelCollider* w : wheels_) {
    w->wheelsOnBody_ = int(std::count_if(wheels_.begin(), wheels_.end(),
                                         [w](const WheelCollider* o) { return o->body_ == w->body_; }));
  }
  // Comes last because RebuildBody may drop constraints when a centre of mass moves; they are made
  // again here. Broken hinges stay broken.
  for (HingeJoint* h : hinges_) {
    if (!h->constraint_ && !h->broken_) h->CreateConstraint(*this);
  }
}

// Whatever rests on an object that leaves the world must not sleep on in the air.
void PhysicsWorld::WakeTouching(const btCollisionObject* object) {
  // Reads the contact manifolds, so it has to run before the object is removed: removal discards
  // them.
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == object ? m->getBody1()
                                     : m->getBody1() == object ? m->getBody0()
                                                               : nullptr;
    if (other) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::DetachCollider(Collider* c) {
  if (c->ownObject_) {
    WakeTouching(c->ownObject_.get());
    world_->removeCollisionObject(c->ownObject_.get());
    c->ownObject_.reset();
  }
  // childIndex_ is only valid while the compound is intact, so taking out one child empties the
  // whole compound. The remaining members rejoin at the next rebuild.
  if (c->body_ && c->childIndex_ >= 0) ClearBodyShape(c->body_);
  c->childIndex_ = -1;
}

void PhysicsWorld::ClearBodyShape(Rigidbody* b) {
  if (!b->body_) return;
  if (b->inWorld_) {
    WakeTouching(b->body_.get());
    world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  // Removing from the end means no remaining child changes index. The shapes themselves belong to
  // the colliders and are not freed here.
  while (b->compound_->getNumChildShapes() > 0) {
    b->compound_->removeChildShapeByIndex(b->compound_->getNumChildShapes() - 1);
  }
  for (Collider* m : b->members_) m->childIndex_ = -1;
  b->members_.clear();
  b->shapeDirty_ = true;
  bindingDirty_ = true;
}

void PhysicsWorld::PlaceCollider(Collider* c) {
  // Must precede the assignment to body_: the detach clears the compound of the old body. It also
  // ensures nothing in the world still points at shape_ when it is replaced below.
  DetachCollider(c);
  Rigidbody* body = FindBody(c->gameObject());
  c->body_ = body;
  bool dynamicHome = body && !body->isKinematic_;
  if (dynamicHome != c->onDynamicBody_) {
    c->onDynamicBody_ = dynamicHome;
    c->shapeDirty_ = true;
  }
  if (c->shapeDirty_ || !c->shape_) {
    c->shape_.reset();
    c->shape_ = c->BuildShape(c->transform().lossyScale());
    c->shapeDirty_ = false;
  }
  // Set even when no shape results, so a failed build is not retried at each Flush.
  c->placed_ = true;
  if (!c->shape_) return;  // skipped; BuildShape said why
  // A trigger keeps its own object even under a body, and so adds neither mass nor contacts to it.
  if (body && !c->isTrigger_) {
    body->shapeDirty_ = true;  // joins the compound when the body is rebuilt
  } else {
    CreateOwnObject(c);
  }
}

void PhysicsWorld::CreateOwnObject(Collider* c) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  obj->setUserPointer(c);
  obj->setUserIndex(kColliderTag);
  Vec3 pos = c->transform().position();
  Quat rot = c->transform().rotation();
  // SyncFromTransforms compares against these three to decide whether the object has moved or been
  // rescaled.
  c->lastPosition_ = pos;
  c->lastRotation_ = rot;
  c->lastScale_ = c->transform().lossyScale();
  Vec3 centre = c->transform().TransformPoint(c->localCenter());
  obj->setWorldTransform(ToBt(centre, rot));
  if (c->isTrigger_) {
    obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet skips a pair when both objects are inactive. A trigger that never sleeps still
    // detects sleeping bodies, while a static collider, asleep from the start, costs nothing
    // beside them.
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    obj->setActivationState(ISLAND_SLEEPING);
  }
  world_->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c->ownObject_ = std::move(obj);
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
  ClearBodyShape(b);
  // Has to follow ClearBodyShape, which sets the flag; otherwise the body would be rebuilt at
  // every pass.
  b->shapeDirty_ = false;
  for (Collider* c : colliders_) {
    if (c->body_ == b && !c->isTrigger_ && c->shape_) {
      if (c->concave() && !b->isKinematic_) {
        Log::Warning(c->name(), "A non-convex mesh collider cannot move with a dynamic body; it is left out");
        continue;
      }
      b->members_.push_back(c);
    }
  }
  const Vec3 objPos = b->transform().position();
  const Quat objRot = b->transform().rotation();
  const Quat invRot = glm::inverse(objRot);
  // Centres and volumes in the body's frame (the object's position and rotation, no scale).
  float totalVolume = 0;
  Vec3 weighted(0);
  for (Collider* c : b->members_) {
    Vec3 centre = invRot * (c->transform().TransformPoint(c->localCenter()) - objPos);
    // The floor keeps totalVolume above zero whenever there are members, which the division for
    // the mass share relies on.
    float v = std::max(c->Volume(c->transform().lossyScale()), 1e-6f);
    totalVolume += v;
    weighted += centre * v;
  }
  const Vec3 oldCenter = b->centerOfMass_;
  // Volume-weighted mean, unless a centre was set explicitly. Volumes 1 and 3 at x = 0 and x = 4
  // give 12 / 4 = 3.
  if (!b->centerOfMassSet_) b->centerOfMass_ = totalVolume > 0 ? weighted / totalVolume : Vec3(0);
  if (glm::length(b->centerOfMass_ - oldCenter) > 1e-6f) {
    // Joints hold frames relative to the centre of mass: rebuild them on the new one.
    for (HingeJoint* h : hinges_) {
      if (h->body_ == b || h->connected_ == b) h->DestroyConstraint();
    }
  }
  const Vec3 com = b->centerOfMass_;
  Vec3 inertia(0);
  for (size_t i = 0; i < b->members_.size(); ++i) {
    Collider* c = b->members_[i];
    // Bullet takes a body's origin as its centre of mass, so children are placed relative to com.
    Vec3 centre = invRot * (c->transform().TransformPoint(c->localCenter()) - objPos) - com;
    Quat rot = invRot * c->transform().rotation();
    b->compound_->addChildShape(ToBt(centre, rot), c->shape_.get());
    c->childIndex_ = int(i);
    // Mass is split by volume: 10 over volumes 1 and 3 gives 2.5 and 7.5.
    float share = b->mass_ * std::max(c->Volume(c->transform().lossyScale()), 1e-6f) / totalVolume;
    btVector3 own;
    c->shape_->calculateLocalInertia(share, own);
    Vec3 d2 = centre * centre;
    // Parallel axis theorem: a share of 3 offset by (0, 2, 0) adds 12 about x and z, and nothing
    // about y.
    inertia += FromBt(own) + share * Vec3(d2.y + d2.z, d2.x + d2.z, d2.x + d2.y);
  }
  // Without members the body gets the inertia of a solid cube of side 1.
  if (b->members_.empty()) inertia = Vec3(b->mass_ / 6.0f);
  b->inertia_ = glm::max(inertia, Vec3(1e-6f));
  b->compound_->recalculateLocalAabb();
  b->ApplyFlags();
  b->ApplyMassProperties();
  btTransform pose(ToBt(objRot), ToBt(objPos + objRot * com));
  b->body_->setCenterOfMassTransform(pose);
  b->body_->setInterpolationWorldTransform(pose);
  // All the stored poses agree, so the next sync sees no move and smoothing does not blend from an
  // older pose.
  b->syncedPosition_ = b->simulatedPosition_ = b->previousPosition_ = objPos;
  b->syncedRotation_ = b->simulatedRotation_ = b->previousRotation_ = objRot;
  world_->addRigidBody(b->body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b->ApplyFlags();  // adding resets the gravity of dynamic bodies
  b->inWorld_ = true;
}

}  // namespace plat
