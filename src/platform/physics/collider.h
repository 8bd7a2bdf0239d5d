#pragma once
// Base of every collider kind. A collider belongs to the nearest Rigidbody on its object or
// above it (its shape joins that body's compound shape); without one it is static. Trigger
// colliders never push anything; they report overlaps.
#include <memory>

#include "platform/core/component.h"
#include "platform/math/types.h"

class btCollisionShape;
class btCollisionObject;

namespace plat {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Colliders numbered in the order they were made: what orders contact pairs, so the contacts
  // of a step reach the game in the same order on every run (addresses differ from run to run).
  uint64_t serial() const { return serial_; }
  void SetTrigger(bool trigger);
  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Rebuilds the shape (after a scale change or a change of the kind's parameters).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A new shape for the current parameters at this world scale; null when there is nothing to
  // build (the reason is logged).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) = 0;
  // Offset of the shape from the object's origin, in the object's local space.
  virtual Vec3 localCenter() const { return Vec3(0); }
  // Volume of the built shape, for the body's centre of mass and inertia.
  virtual float Volume(const Vec3& scale) const = 0;
  // Concave shapes cannot move on a dynamic body.
  virtual bool concave() const { return false; }
  // True while the collider moves with a dynamic body (its shape must then be convex).
  bool onDynamicBody() const { return onDynamicBody_; }
  // The fields every kind shares.
  void BaseFields(FieldVisitor& f);

 protected:
  PhysicsWorld* world_ = nullptr;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  bool isTrigger_ = false;
  uint64_t serial_;
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> ownObject_;  // static and trigger colliders
  int childIndex_ = -1;                           // index in the body's compound
  bool shapeDirty_ = true;
  bool placed_ = false;        // has its place in the world (or was skipped with a message)
  bool onDynamicBody_ = false; // moving shapes must be convex
  bool badPoseLogged_ = false;
  Vec3 lastPosition_{0};
  Quat lastRotation_{1, 0, 0, 0};
  Vec3 lastScale_{1};  // the world scale the shape was built with (static and trigger colliders)
};

}  // namespace plat
