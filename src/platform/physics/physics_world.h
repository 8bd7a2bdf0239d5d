#pragma once
// The physics world: one Bullet dynamics world stepped once per engine physics step, the
// registry of bodies, colliders, joints and wheels, the layer collision matrix and the queries.
// Step order: pending registrations -> transforms moved by game code -> drag, joint springs,
// wheel forces -> world step -> transforms follow the bodies -> joint breaks -> contact and
// trigger calls.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace plat {

class Collider;
class Rigidbody;
class HingeJoint;
class WheelCollider;
struct LayerFilterCallback;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld : public EngineSystem {
 public:
  // With an engine the world adds itself as a system (and removes itself when destroyed).
  explicit PhysicsWorld(Engine* engine = nullptr, int order = 0);
  explicit PhysicsWorld(Engine& engine, int order = 0) : PhysicsWorld(&engine, order) {}
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world components register with: the most recently created one still alive.
  static PhysicsWorld* Instance();

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);

  // The collision matrix. Layers collide unless told otherwise.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Mask of the layers that objects on this layer collide with.
  int LayerCollisionMask(int layer) const;

  // What QueryTriggers::UseGlobal means.
  bool queriesHitTriggers = true;

  // Closest hit along the ray within maxDistance on the mask's layers.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = Layers::kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
               int layerMask = Layers::kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every hit, nearest first; returns how many were written into out (cleared first).
  int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                 float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A sphere swept along the ray; the hit distance is how far the sphere's centre travelled.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);

  // A ray that skips one body and every trigger (the wheels' ground probe).
  bool RaycastIgnoring(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                       const Rigidbody* ignore, RaycastHit& hit);

  // One world step of this length (the engine calls it after the components' physics steps).
  void PhysicsStep(float stepSeconds) override;
  // Shows interpolated or extrapolated poses of the bodies that ask for it until the next step.
  void AfterTimedSequences(float dt, float unscaledDt) override;
  // Places pending registrations now (queries and steps do it themselves).
  void Flush();

  // Component registration.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void BodyChanged(Rigidbody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void ColliderChanged(Collider* collider);
  // Takes a collider's live shape out of the world before its source data changes.
  void ReleaseShape(Collider* collider);
  void AddHinge(HingeJoint* hinge);
  void RemoveHinge(HingeJoint* hinge);
  void AddWheel(WheelCollider* wheel);
  void RemoveWheel(WheelCollider* wheel);

  // For the physics layer itself.
  btDiscreteDynamicsWorld* dynamicsWorld() const { return world_.get(); }
  Collider* ResolveCollider(const btCollisionObject* object, int childIndex) const;
  Rigidbody* ResolveBody(const btCollisionObject* object) const;
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  float lastStep() const { return lastStep_; }

  // User tags on Bullet objects.
  static constexpr int kBodyTag = 1;
  static constexpr int kColliderTag = 2;

 private:
  friend class WheelCollider;
  void PlaceCollider(Collider* c);
  void DetachCollider(Collider* c);
  void ClearBodyShape(Rigidbody* b);
  void WakeTouching(const btCollisionObject* object);
  void RebuildBody(Rigidbody* b);
  void CreateOwnObject(Collider* c);
  Rigidbody* FindBody(GameObject* object) const;
  void SyncFromTransforms(float dt);
  void SyncToTransforms();
  void RestoreSimulatedPoses();
  void RefilterPairs();

  Engine* engine_ = nullptr;
  PhysicsWorld* previousInstance_ = nullptr;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<LayerFilterCallback> filter_;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, Layers::kCount> layerMasks_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<HingeJoint*> hinges_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Ref<HingeJoint>> brokenHinges_;
  bool bindingDirty_ = false;
  bool stepping_ = false;
  bool insideBullet_ = false;
  float lastStep_ = 0.02f;
  ContactTracker contacts_;
};

}  // namespace plat
