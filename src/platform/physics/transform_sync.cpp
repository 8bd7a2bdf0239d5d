// Keeping transforms and bodies in step: game code moving objects, the simulation moving
// bodies, and the smoothed poses shown between physics steps.
#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace plat {

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;

namespace {
bool SamePose(const Vec3& p1, const Quat& q1, const Vec3& p2, const Quat& q2) {
  // Written so that NaN counts as a change.
  Vec3 d = p1 - p2;
  if (!(glm::dot(d, d) <= 1e-10f)) return false;
  return std::abs(glm::dot(q1, q2)) > 1.0f - 1e-7f;
}
}  // namespace

void PhysicsWorld::SyncFromTransforms(float dt) {
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    if (!rb || !b->inWorld_) continue;
    Vec3 pos = b->transform().position();
    Quat rot = b->transform().rotation();
    bool moved = !SamePose(pos, rot, b->syncedPosition_, b->syncedRotation_);
    if (moved && (!IsFinite(pos) || !IsFinite(rot))) {
      Log::Error(b->name(), "Rigidbody refused a non-finite transform; keeping its last pose");
      b->transform().SetPositionAndRotation(b->syncedPosition_, b->syncedRotation_);
      moved = false;
    }
    if (b->isKinematic_) {
      if (moved && !b->hasKinematicTarget_) {
        // Game code moved a kinematic body's object: move the body there, pushing on the way.
        b->kinematicPosition_ = pos;
        b->kinematicRotation_ = rot;
        b->hasKinematicTarget_ = true;
      }
      if (b->hasKinematicTarget_) {
        btTransform t(ToBt(b->kinematicRotation_), ToBt(b->kinematicPosition_ + b->kinematicRotation_ * b->centerOfMass_));
        rb->setWorldTransform(t);
        b->hasKinematicTarget_ = false;
      }
    } else if (moved) {
      b->simulatedPosition_ = b->previousPosition_ = pos;
      b->simulatedRotation_ = b->previousRotation_ = rot;
      btTransform t(ToBt(rot), ToBt(pos + rot * b->centerOfMass_));
      rb->setCenterOfMassTransform(t);
      rb->setInterpolationWorldTransform(t);
      rb->activate(true);
    }
    if (!b->isKinematic_) {
      // The engine's drag: v /= 1 + drag * dt.
      if (b->drag_ > 0) rb->setLinearVelocity(rb->getLinearVelocity() / (1.0f + b->drag_ * dt));
      if (b->angularDrag_ > 0) rb->setAngularVelocity(rb->getAngularVelocity() / (1.0f + b->angularDrag_ * dt));
    }
    b->preStepVelocity_ = FromBt(rb->getLinearVelocity());
    b->preStepAngularVelocity_ = FromBt(rb->getAngularVelocity());
    b->preStepCenter_ = FromBt(rb->getCenterOfMassPosition());
  }
  for (Collider* c : colliders_) {
    btCollisionObject* o = c->ownObject_.get();
    if (!o) continue;
    Vec3 pos = c->transform().position();
    Quat rot = c->transform().rotation();
    // Scaled by game code (a level stretched for a truck): the shape is rebuilt at the new size.
    const Vec3 scale = c->transform().lossyScale();
    const bool rescaled = scale != c->lastScale_;
    if (rescaled && IsFinite(scale)) {
      if (std::unique_ptr<btCollisionShape> fresh = c->BuildShape(scale)) {
        o->setCollisionShape(fresh.get());
        c->shape_ = std::move(fresh);
      }
      c->lastScale_ = scale;
    } else if (SamePose(pos, rot, c->lastPosition_, c->lastRotation_)) {
      continue;
    }
    if (!IsFinite(pos) || !IsFinite(rot)) {
      if (!c->badPoseLogged_) Log::Error(c->name(), "Collider has a non-finite transform; it stays where it was");
      c->badPoseLogged_ = true;
      continue;
    }
    c->badPoseLogged_ = false;
    c->lastPosition_ = pos;
    c->lastRotation_ = rot;
    o->setWorldTransform(ToBt(c->transform().TransformPoint(c->localCenter()), rot));
    world_->updateSingleAabb(o);
  }
}

void PhysicsWorld::SyncToTransforms() {
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    if (!rb || !b->inWorld_) continue;
    btTransform t = rb->getCenterOfMassTransform();
    Vec3 lin = FromBt(rb->getLinearVelocity());
    Vec3 ang = FromBt(rb->getAngularVelocity());
    Vec3 origin = FromBt(t.getOrigin());
    Quat rot = FromBt(t.getRotation());
    if (!IsFinite(origin) || !IsFinite(rot) || !IsFinite(lin) || !IsFinite(ang)) {
      // Something blew up: go back to the last sound pose, at rest.
      Log::Error(b->name(), "Rigidbody reached a non-finite state; restored its last pose");
      btTransform back(ToBt(b->syncedRotation_), ToBt(b->syncedPosition_ + b->syncedRotation_ * b->centerOfMass_));
      rb->setCenterOfMassTransform(back);
      rb->setInterpolationWorldTransform(back);
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    if (!b->isKinematic_) {
      float w = glm::length(ang);
      if (w > b->maxAngularVelocity_ && w > 0) rb->setAngularVelocity(ToBt(ang * (b->maxAngularVelocity_ / w)));
    }
    rot = glm::normalize(rot);
    Vec3 pos = origin - rot * b->centerOfMass_;
    b->previousPosition_ = b->simulatedPosition_;
    b->previousRotation_ = b->simulatedRotation_;
    b->transform().SetPositionAndRotation(pos, rot);
    b->syncedPosition_ = b->simulatedPosition_ = b->transform().position();
    b->syncedRotation_ = b->simulatedRotation_ = b->transform().rotation();
  }
}

void PhysicsWorld::RestoreSimulatedPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->showingSmoothedPose_) continue;
    b->showingSmoothedPose_ = false;
    // Left alone since we smoothed it: put the simulated pose back for the step.
    if (SamePose(b->transform().position(), b->transform().rotation(), b->syncedPosition_, b->syncedRotation_)) {
      b->transform().SetPositionAndRotation(b->simulatedPosition_, b->simulatedRotation_);
      b->syncedPosition_ = b->transform().position();
      b->syncedRotation_ = b->transform().rotation();
    }
  }
}

void PhysicsWorld::AfterTimedSequences(float, float) {
  Engine* engine = engine_ ? engine_ : Engine::Current();
  float step = Time::fixedDeltaTime();
  if (!engine || !(step > 0)) return;
  float ahead = float(engine->physicsAccumulator());
  float alpha = std::clamp(ahead / step, 0.0f, 1.0f);
  for (Rigidbody* b : bodies_) {
    if (b->interpolation_ == RigidbodyInterpolation::None || b->isKinematic_ || !b->inWorld_) continue;
    if (!SamePose(b->transform().position(), b->transform().rotation(), b->syncedPosition_, b->syncedRotation_)) {
      continue;  // game code moved it; that wins
    }
    Vec3 pos;
    Quat rot;
    if (b->interpolation_ == RigidbodyInterpolation::Interpolate) {
      // Between the last two simulated poses, trailing the simulation by up to one step.
      pos = glm::mix(b->previousPosition_, b->simulatedPosition_, alpha);
      rot = math::Slerp(b->previousRotation_, b->simulatedRotation_, alpha);
    } else {
      // Ahead of the last pose by the time not yet simulated.
      pos = b->simulatedPosition_ + b->velocity() * ahead;
      rot = b->simulatedRotation_;
    }
    b->transform().SetPositionAndRotation(pos, rot);
    b->syncedPosition_ = b->transform().position();
    b->syncedRotation_ = b->transform().rotation();
    b->showingSmoothedPose_ = true;
  }
}

}  // namespace plat
