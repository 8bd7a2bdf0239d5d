/*
 * Forwards static queries and the layer collision switch to the current PhysicsWorld. The world is
 * looked up on each call and not kept, so a call goes to whichever world is current at that
 * moment. The default arguments repeat those of the PhysicsWorld methods, so a change to one set
 * has to be made in the other.
 */
#pragma once
// The physics layer in one include, and the shorthand queries against the current world.
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/joint_break.h"
#include "platform/physics/layers.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace plat {

// Queries on PhysicsWorld::Instance(); with no world they find nothing.
struct Physics {
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = Layers::kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) {
    PhysicsWorld* w = PhysicsWorld::Instance();
    // The short circuit leaves hit untouched when there is no world, so read it only after a true
    // result.
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  }
  // Chosen when the third argument is a distance and not a RaycastHit; the caller learns only
  // whether something was hit.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = Layers::kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) {
    PhysicsWorld* w = PhysicsWorld::Instance();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers);
  }
  static int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal) {
    // Cleared before the world is looked up, so that without a world the list does not keep hits
    // from an earlier query.
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Instance();
    return w ? w->RaycastAll(origin, direction, out, maxDistance, layerMask, triggers) : 0;
  }
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal) {
    PhysicsWorld* w = PhysicsWorld::Instance();
    return w && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
  }
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
    // Without a world the request is dropped, not stored: a world created later starts with every
    // pair of layers allowed.
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->IgnoreLayerCollision(a, b, ignore);
  }
};

}  // namespace plat
