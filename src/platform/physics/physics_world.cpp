/*
 * Owns the Bullet objects behind the game's bodies, colliders, hinges and wheels, decides which
 * pairs may touch, and runs the fixed order of a step. Adding a component records it and sets
 * bindingDirty_; bodies and shapes enter the Bullet world later, through Flush(). PhysicsStep then
 * takes moved transforms in, lets hinges and wheels act, steps Bullet, writes poses back and
 * reports broken joints and contacts. User tags on the Bullet objects lead back to the owning
 * component, and the pair filter depends on them.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/ordered_dynamics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace plat {

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;

namespace {
PhysicsWorld* g_instance = nullptr;

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
  // Erasing keeps the order of the rest, so loops over the components still run in registration
  // order. A value that is not in the list is ignored.
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}
}  // namespace

// Broadphase pairs pass through the world's rules: layers, statics, a body's own triggers.
struct LayerFilterCallback : public btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  // Once this callback is set, Bullet asks it instead of comparing the proxies' group and mask
  // bits, so ShouldCollide decides which new pairs enter the cache.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return world->ShouldCollide(a, b);
  }
};

PhysicsWorld::PhysicsWorld(Engine* engine, int order) : engine_(engine) {
  // The world keeps raw pointers to the configuration, dispatcher, broadphase and solver, so they
  // are made first. The fields are declared in the same order, so on destruction the world goes
  // before them.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<OrderedDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                  config_.get());
  filter_ = std::make_unique<LayerFilterCallback>();
  filter_->world = this;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Static colliders rest; their boxes are refreshed when they are moved.
  world_->setForceUpdateAllAabbs(false);
  // One bit per layer, all set: every pair of layers starts out allowed.
  layerMasks_.fill(0xffffffffu);
  previousInstance_ = g_instance;
  g_instance = this;
  if (engine_) engine_->AddSystem(this, order);
}

PhysicsWorld::~PhysicsWorld() {
  if (engine_) engine_->RemoveSystem(this);
  contacts_.Clear();
  // Components outlive the world in some teardowns: cut them loose.
  while (!wheels_.empty()) RemoveWheel(wheels_.back());
  while (!hinges_.empty()) RemoveHinge(hinges_.back());
  while (!colliders_.empty()) RemoveCollider(colliders_.back());
  while (!bodies_.empty()) RemoveBody(bodies_.back());
  if (g_instance == this) g_instance = previousInstance_;
}

PhysicsWorld* PhysicsWorld::Instance() { return g_instance; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  if (!IsFinite(g)) return Log::Error("Physics gravity must be finite");
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (Rigidbody* b : bodies_) {
    // Bullet's setGravity writes the new value into active bodies, so ApplyFlags puts each body's
    // own settings back, and activate() lets sleeping ones react.
    if (b->body_) b->ApplyFlags();
    if (b->body_) b->body_->activate();
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) {
    return Log::Error("IgnoreLayerCollision: layer out of range");
  }
  if (ignore) {
    // Both rows are written so the matrix stays symmetric. For layers 8 and 9, row 8 loses bit 9
    // and row 9 loses bit 8; ShouldCollide can then read just one row.
    layerMasks_[size_t(a)] &= ~(1u << b);
    layerMasks_[size_t(b)] &= ~(1u << a);
  } else {
    layerMasks_[size_t(a)] |= 1u << b;
    layerMasks_[size_t(b)] |= 1u << a;
  }
  RefilterPairs();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
  return (layerMasks_[size_t(a)] & (1u << b)) == 0;
}

int PhysicsWorld::LayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= Layers::kCount) return 0;
  // With all 32 bits set this comes back as -1, the same value as Layers::kAllLayers.
  return int(layerMasks_[size_t(layer)]);
}

void PhysicsWorld::RefilterPairs() {
  // Pairs the matrix now forbids are dropped; newly allowed ones appear at the next step.
  struct Remover : btOverlapCallback {
    const PhysicsWorld* world;
    bool processOverlap(btBroadphasePair& pair) override {
      auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      // Returning true tells Bullet to remove the pair.
      return !world->ShouldCollide(a, b);
    }
  } remover;
  remover.world = this;
  world_->getPairCache()->processAllOverlappingPairs(&remover, dispatcher_.get());
  // Sleeping bodies could otherwise go on resting on something they no longer collide with.
  for (int i = 0; i < world_->getNumCollisionObjects(); ++i) {
    world_->getCollisionObjectArray()[i]->activate();
  }
  // Reinsert every proxy so that allowed pairs are found again.
  for (int i = 0; i < world_->getNumCollisionObjects(); ++i) {
    btCollisionObject* o = world_->getCollisionObjectArray()[i];
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) continue;
    // Removal destroys the proxy, so its filter bits are read first and handed to the new one.
    int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    btRigidBody* rb = btRigidBody::upcast(o);
    if (rb) {
      world_->removeRigidBody(rb);
      world_->addRigidBody(rb, group, mask);
      if (Rigidbody* b = ResolveBody(rb)) b->ApplyFlags();  // adding resets gravity
    } else {
      world_->removeCollisionObject(o);
      world_->addCollisionObject(o, group, mask);
    }
  }
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (b->world_ == this) return;
  b->world_ = this;
  b->compound_ = std::make_unique<btCompoundShape>(true, 0);
  // Bullet does not let forces move a body of zero mass, which is what a kinematic body needs. No
  // motion state is given, so poses travel through SyncFromTransforms and SyncToTransforms.
  btRigidBody::btRigidBodyConstructionInfo info(b->isKinematic_ ? 0 : b->mass_, nullptr, b->compound_.get(),
                                                ToBt(b->inertia_));
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  b->body_ = std::make_unique<btRigidBody>(info);
  b->body_->setUserPointer(b);
  b->body_->setUserIndex(kBodyTag);
  // Velocities saved by RemoveBody come back here, so a body that is disabled and enabled again
  // goes on moving.
  b->body_->setLinearVelocity(ToBt(b->pendingVelocity_));
  b->body_->setAngularVelocity(ToBt(b->pendingAngularVelocity_));
  b->shapeDirty_ = true;
  // The Bullet body exists but is not in the world yet; the dirty flags leave that to Flush().
  b->inWorld_ = false;
  b->hasKinematicTarget_ = false;
  for (Rigidbody* other : b->passThrough_) {
    if (!other->body_) continue;
    // Each Bullet body has its own ignore list, so both sides are set.
    b->body_->setIgnoreCollisionCheck(other->body_.get(), true);
    other->body_->setIgnoreCollisionCheck(b->body_.get(), true);
  }
  bodies_.push_back(b);
  bindingDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (b->world_ != this) return;
  for (HingeJoint* h : hinges_) {
    // A constraint refers to its Bullet bodies, so it has to go before they do. The joint itself
    // stays registered.
    if (h->body_ == b || h->connected_ == b) h->DestroyConstraint();
  }
  ClearBodyShape(b);
  for (Collider* c : colliders_) {
    if (c->body_ == b) {
      // The colliders stay registered and are only marked unplaced, so a later flush can bind them
      // anew.
      DetachCollider(c);
      c->body_ = nullptr;
      c->placed_ = false;
    }
  }
  for (WheelCollider* w : wheels_) {
    if (w->body_ == b) w->body_ = nullptr;
  }
  // Keep what the body was doing, for a body that is enabled again.
  b->pendingVelocity_ = FromBt(b->body_->getLinearVelocity());
  b->pendingAngularVelocity_ = FromBt(b->body_->getAngularVelocity());
  b->members_.clear();
  for (Rigidbody* other : b->passThrough_) {
    // The other body's ignore list holds a raw pointer to this Bullet body, which must be taken
    // out before the body is freed.
    if (other->body_) other->body_->setIgnoreCollisionCheck(b->body_.get(), false);
  }
  // Body before compound, because the Bullet body still points at its shape.
  b->body_.reset();
  b->compound_.reset();
  b->world_ = nullptr;
  EraseValue(bodies_, b);
  bindingDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
  if (b->world_ != this) return;
  b->shapeDirty_ = true;
  bindingDirty_ = true;
  for (Collider* c : colliders_) {
    if (c->body_ == b) c->placed_ = false;  // a kinematic switch may change what is allowed
  }
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->world_ == this) return;
  c->world_ = this;
  c->placed_ = false;
  c->shapeDirty_ = true;
  colliders_.push_back(c);
  bindingDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (c->world_ != this) return;
  DetachCollider(c);
  c->shape_.reset();
  c->body_ = nullptr;
  c->world_ = nullptr;
  EraseValue(colliders_, c);
  bindingDirty_ = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (c->world_ != this) return;
  // The built shape is kept and only its placement is redone; ReleaseShape is the call for changed
  // source data.
  c->placed_ = false;
  bindingDirty_ = true;
}

void PhysicsWorld::ReleaseShape(Collider* c) {
  if (c->world_ != this) return;
  // Detached before the shape is freed, since Bullet may still be using it. shapeDirty_ then marks
  // it to be built again.
  DetachCollider(c);
  c->shape_.reset();
  c->shapeDirty_ = true;
  c->placed_ = false;
  bindingDirty_ = true;
}

void PhysicsWorld::AddHinge(HingeJoint* h) {
  if (h->world_ == this) return;
  h->world_ = this;
  hinges_.push_back(h);
  bindingDirty_ = true;
}

void PhysicsWorld::RemoveHinge(HingeJoint* h) {
  if (h->world_ != this) return;
  h->DestroyConstraint();
  h->world_ = nullptr;
  EraseValue(hinges_, h);
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
  if (w->world_ == this) return;
  w->world_ = this;
  w->body_ = nullptr;
  wheels_.push_back(w);
  bindingDirty_ = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
  if (w->world_ != this) return;
  w->world_ = nullptr;
  w->body_ = nullptr;
  EraseValue(wheels_, w);
}

Rigidbody* PhysicsWorld::FindBody(GameObject* object) const {
  // Starts at the object itself and climbs, so the nearest live body registered with this world
  // wins.
  for (GameObject* o = object; o; o = o->parent()) {
    for (const auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->IsAlive() && rb->world_ == this) return rb;
    }
  }
  return nullptr;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<Rigidbody*>(o->getUserPointer());
  if (b->members_.empty()) return nullptr;
  // Child numbers index members_ directly, so it must keep the order of the compound's children.
  // With three members, child 2 gives members_[2], while -1 or 7 falls back to members_[0].
  if (b->members_.size() == 1 || childIndex < 0 || childIndex >= int(b->members_.size())) return b->members_[0];
  return b->members_[size_t(childIndex)];
}

Rigidbody* PhysicsWorld::ResolveBody(const btCollisionObject* o) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(o->getUserPointer());
  // Null when the collider belongs to no body.
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer())->body_;
  return nullptr;
}

bool PhysicsWorld::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Side {
    Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
  };
  auto decode = [](const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kBodyTag) {
      s.body = static_cast<Rigidbody*>(o->getUserPointer());
      s.dynamic = !s.body->isKinematic_;
      // A body's compound counts as one side with the layer of the body's object, whatever layers
      // its colliders' objects are on.
      s.layer = s.body->gameObject()->layer();
    } else if (o->getUserIndex() == kColliderTag) {
      auto* c = static_cast<Collider*>(o->getUserPointer());
      s.body = c->body_;
      s.trigger = c->isTrigger_;
      s.dynamic = false;
      s.layer = c->gameObject()->layer();
    }
    return s;
  };
  Side sa = decode(a), sb = decode(b);
  if (sa.body && sa.body == sb.body) return false;
  // Two colliders without bodies are refused even if one is a trigger.
  if (!sa.body && !sb.body) return false;
  // Two sides that are not dynamic pair only for a trigger: a kinematic body is refused against a
  // static wall but let through against a static trigger.
  if (!sa.dynamic && !sb.dynamic && !sa.trigger && !sb.trigger) return false;
  // Clamping keeps the index and the shift in range: layer 40 is treated as 31, and -1 as 0.
  int la = std::clamp(sa.layer, 0, Layers::kCount - 1), lb = std::clamp(sb.layer, 0, Layers::kCount - 1);
  return (layerMasks_[size_t(la)] & (1u << lb)) != 0;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negative steps. stepping_
  // refuses a nested call.
  if (stepping_ || !(dt > 0)) return;
  stepping_ = true;
  lastStep_ = dt;
  // Smoothed poses may be showing since the last step. They are undone first, or
  // SyncFromTransforms could take them for moves made by game code.
  RestoreSimulatedPoses();
  Flush();
  SyncFromTransforms(dt);
  for (HingeJoint* h : hinges_) h->BeforeStep(dt);
  for (WheelCollider* w : wheels_) w->BeforeStep(*this, dt);
  insideBullet_ = true;
  // With zero substeps Bullet advances by exactly dt in one go and keeps no time accumulator of
  // its own.
  world_->stepSimulation(dt, 0);
  insideBullet_ = false;
  SyncToTransforms();
  // Joints that broke are told after all are checked: listeners may remove joints.
  brokenHinges_.clear();
  for (HingeJoint* h : hinges_) {
    if (h->AfterStep(dt)) brokenHinges_.emplace_back(h);
  }
  for (const Ref<HingeJoint>& h : brokenHinges_) {
    if (h) h->NotifyBreak();
  }
  contacts_.Gather(*this, *dispatcher_);
  // Cleared before delivery, so contact callbacks run with the step already over and the contacts
  // already gathered.
  stepping_ = false;
  contacts_.Deliver();
}

}  // namespace plat
