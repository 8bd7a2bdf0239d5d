/*
 * Gather flattens Bullet's manifolds into raw_, sorts the points by collider pair and groups them
 * into current_. Deliver then compares current_ with previous_, calls the components and makes the
 * current pairs the previous ones. Gather must come first in each step, and raw_ must stay
 * untouched until Deliver ends, because pairs refer to their points by index. Handlers may destroy
 * objects, so weak references are checked again between calls.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/component.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace plat {

using physics_detail::FromBt;

namespace {
// Velocity of a body's material at a point as it was before the step.
Vec3 PreStepPointVelocity(const Rigidbody* body, const Vec3& point) {
  if (!body) return Vec3(0);
  return body->preStepVelocityAt(point);
}
}  // namespace

void ContactTracker::Gather(const PhysicsWorld& world, btDispatcher& dispatcher) {
  raw_.clear();
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      // A positive distance is a gap; Bullet keeps some points that are near but not touching.
      if (pt.getDistance() > kContactOffset) continue;
      Collider* c0 = world.ResolveCollider(manifold->getBody0(), pt.m_index0);
      Collider* c1 = world.ResolveCollider(manifold->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
      Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      // The older collider becomes a, so a pair has one key whichever way Bullet reports it:
      // serials 7 and 3 become {3, 7}. The normal flips along with the swap so that it still
      // points towards a.
      if (c1->serial() < c0->serial()) {
        std::swap(c0, c1);
        normal = -normal;
      }
      raw_.push_back({{c0->serial(), c1->serial()}, c0, c1, point, normal, float(pt.getAppliedImpulse()),
                      float(pt.getDistance())});
    }
  }
  // One pair can span several manifolds; sorting makes its points adjacent, which the grouping
  // below and the merge in Deliver both depend on.
  std::sort(raw_.begin(), raw_.end(), [](const RawContact& x, const RawContact& y) { return x.key < y.key; });
  for (size_t i = 0; i < raw_.size(); ++i) {
    // Sorted keys (1,2), (1,2), (1,5) give two pairs: first 0 with count 2, then first 2 with
    // count 1.
    if (!current_.empty() && current_.back().key == raw_[i].key) {
      current_.back().count++;
      continue;
    }
    Pair pair;
    pair.key = raw_[i].key;
    pair.a = raw_[i].a;
    pair.b = raw_[i].b;
    pair.aRef = Ref<Collider>(raw_[i].a);
    pair.bRef = Ref<Collider>(raw_[i].b);
    pair.first = i;
    pair.count = 1;
    current_.push_back(std::move(pair));
  }
}

// With previous (1,2), (3,4) and current (1,2), (2,5), the calls are stay (1,2), enter (2,5), exit
// (3,4). The loops hold references into both lists while handlers run, so Gather and Clear must
// not be called before this returns.
void ContactTracker::Deliver() {
  // Both lists are sorted by pair: one merge walk finds enters, stays and exits.
  size_t p = 0;
  for (const Pair& pair : current_) {
    while (p < previous_.size() && previous_[p].key < pair.key) ++p;
    bool known = p < previous_.size() && previous_[p].key == pair.key;
    DeliverPair(pair, known ? Phase::Stay : Phase::Enter, true);
  }
  size_t c = 0;
  for (const Pair& old : previous_) {
    while (c < current_.size() && current_[c].key < old.key) ++c;
    bool still = c < current_.size() && current_[c].key == old.key;
    // An old pair's indices refer to an earlier raw_, so exits go out without contacts.
    if (!still) DeliverPair(old, Phase::Exit, false);
  }
  std::swap(previous_, current_);
  current_.clear();
}

// Forgets touching pairs without sending exits; those still touching at the next Gather are
// reported as enters.
void ContactTracker::Clear() {
  raw_.clear();
  current_.clear();
  previous_.clear();
}

void ContactTracker::DeliverPair(const Pair& pair, Phase phase, bool withContacts) {
  // A destroyed side takes the pair with it: nothing is sent about it.
  if (!pair.aRef || !pair.bRef) return;
  Collider& a = *pair.a;
  Collider& b = *pair.b;
  if (a.isTrigger() || b.isTrigger()) {
    SendTrigger(a, b, phase);
    // Handlers of the first side may have destroyed either collider, so both are checked again
    // before the second side hears.
    if (pair.aRef && pair.bRef) SendTrigger(b, a, phase);
    return;
  }
  SendCollision(a, b, pair, true, phase, withContacts);
  if (pair.aRef && pair.bRef) SendCollision(b, a, pair, false, phase, withContacts);
}

namespace {
// The components that hear about a collider: those of its object, then those of its body's
// object when that is another one. Disabled components hear too.
void CollectTargets(Collider& collider, std::vector<Ref<Component>>& out) {
  // The list is a snapshot of weak references, so handlers can add or remove components while it
  // is being walked.
  out.clear();
  for (const auto& comp : collider.gameObject()->components()) out.emplace_back(comp.get());
  Rigidbody* body = collider.attachedRigidbody();
  if (body && body->gameObject() != collider.gameObject()) {
    for (const auto& comp : body->gameObject()->components()) out.emplace_back(comp.get());
  }
}
}  // namespace

void ContactTracker::SendTrigger(Collider& receiver, Collider& other, Phase phase) {
  CollectTargets(receiver, targets_);
  Ref<Collider> otherRef(&other);
  for (size_t i = 0; i < targets_.size(); ++i) {
    Component* comp = targets_[i].get();
    // A destroyed other collider ends the whole delivery, while a destroyed component is only
    // skipped.
    if (!otherRef) return;
    if (!comp) continue;
    switch (phase) {
      case Phase::Enter: comp->OnTriggerEnter(other); break;
      case Phase::Stay: comp->OnTriggerStay(other); break;
      case Phase::Exit: comp->OnTriggerExit(other); break;
    }
  }
}

void ContactTracker::SendCollision(Collider& receiver, Collider& other, const Pair& pair, bool receiverIsA,
                                   Phase phase, bool withContacts) {
  scratch_.clear();
  Collision record;
  record.collider = &other;
  record.gameObject = other.gameObject();
  record.rigidbody = other.attachedRigidbody();
  record.thisCollider = &receiver;
  if (withContacts) {
    Vec3 relative(0);
    for (size_t i = pair.first; i < pair.first + pair.count; ++i) {
      const RawContact& rc = raw_[i];
      // Each receiver gets normals pointing towards itself.
      Vec3 normal = receiverIsA ? rc.normalTowardA : -rc.normalTowardA;
      scratch_.push_back({rc.point, normal, rc.separation, &receiver, &other});
      record.impulse += normal * rc.impulse;
      // Velocities from before the step are used because the solver has already changed the
      // current ones. A body falling at (0, -4, 0) onto a static collider gives that collider (0,
      // -4, 0) and the body (0, 4, 0).
      relative += PreStepPointVelocity(other.attachedRigidbody(), rc.point) -
                  PreStepPointVelocity(receiver.attachedRigidbody(), rc.point);
    }
    if (pair.count > 0) record.relativeVelocity = relative / float(pair.count);
  }
  // The record points into a shared buffer that the next SendCollision overwrites, so a handler
  // must copy contacts it wants to keep.
  record.contactList = &scratch_;

  CollectTargets(receiver, targets_);
  Ref<Collider> otherRef(&other);
  Ref<Collider> selfRef(&receiver);
  for (size_t i = 0; i < targets_.size(); ++i) {
    Component* comp = targets_[i].get();
    // The record holds plain pointers to both colliders, so delivery stops once either is gone.
    if (!otherRef || !selfRef) return;
    if (!comp) continue;
    switch (phase) {
      case Phase::Enter: comp->OnCollisionEnter(record); break;
      case Phase::Stay: comp->OnCollisionStay(record); break;
      case Phase::Exit: comp->OnCollisionExit(record); break;
    }
  }
}

}  // namespace plat
