// Ray and sphere queries of the physics world.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace plat {

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

namespace {

// Which colliders a query sees: the mask's layers (each collider's own object layer) and,
// on request, triggers.
struct QueryFilter {
  const PhysicsWorld* world;
  int mask;
  bool triggers;
  const btCollisionObject* ignore = nullptr;

  bool Accepts(const Collider* c) const {
    if (!c) return false;
    if (c->isTrigger() && !triggers) return false;
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < Layers::kCount && (mask & (1 << layer)) != 0;
  }
  Collider* Resolve(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
    int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
    return world->ResolveCollider(o, child);
  }
  bool ObjectMaySee(const btCollisionObject* o) const {
    if (o == ignore) return false;
    if (o->getUserIndex() == PhysicsWorld::kColliderTag) return Accepts(static_cast<const Collider*>(o->getUserPointer()));
    return o->getUserIndex() == PhysicsWorld::kBodyTag;
  }
};

struct ClosestRay : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal;
  explicit ClosestRay(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = filter.Resolve(r.m_collisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct AllRay : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  std::vector<RaycastHit>* out;
  Vec3 origin, direction;
  float length;
  AllRay(const QueryFilter& f, std::vector<RaycastHit>* o) : filter(f), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = filter.Resolve(r.m_collisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float d = float(r.m_hitFraction) * length;
    // One hit per collider: the nearest (a mesh reports every triangle it crosses).
    for (RaycastHit& h : *out) {
      if (h.collider == c) {
        if (d < h.distance) h = {origin + direction * d, glm::normalize(FromBt(n)), d, c};
        return m_closestHitFraction;
      }
    }
    out->push_back({origin + direction * d, glm::normalize(FromBt(n)), d, c});
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep going: we want them all
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal, point;
  explicit ClosestSweep(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = filter.Resolve(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(c)) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

bool PrepareRay(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& dir) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    Log::Error("Ray cast with a non-finite origin, direction or distance is ignored");
    return false;
  }
  float len = glm::length(direction);
  if (len < 1e-12f || maxDistance <= 0) return false;
  dir = direction / len;
  // Bullet needs an end point; "infinite" rays stop far beyond any level.
  maxDistance = std::min(maxDistance, 1e6f);
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
  Vec3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
  Flush();
  bool seeTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  ClosestRay cb(QueryFilter{this, layerMask, seeTriggers});
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  world_->rayTest(from, to, cb);
  if (!cb.collider) return false;
  float d = float(cb.m_closestHitFraction) * maxDistance;
  hit = {origin + dir * d, glm::normalize(FromBt(cb.normal)), d, cb.collider};
  return true;
}

bool PhysicsWorld::RaycastIgnoring(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                   const Rigidbody* ignore, RaycastHit& hit) {
  QueryFilter filter{this, layerMask, false};
  filter.ignore = ignore ? ignore->btBody() : nullptr;
  ClosestRay cb(filter);
  world_->rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
  if (!cb.collider) return false;
  float d = float(cb.m_closestHitFraction) * maxDistance;
  hit = {origin + direction * d, glm::normalize(FromBt(cb.normal)), d, cb.collider};
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                             float maxDistance, int layerMask, QueryTriggers triggers) {
  out.clear();
  Vec3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return 0;
  Flush();
  bool seeTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  AllRay cb(QueryFilter{this, layerMask, seeTriggers}, &out);
  cb.origin = origin;
  cb.direction = dir;
  cb.length = maxDistance;
  world_->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return int(out.size());
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggers triggers) {
  Vec3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
  if (!(radius > 0)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  Flush();
  bool seeTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  ClosestSweep cb(QueryFilter{this, layerMask, seeTriggers});
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  world_->convexSweepTest(&sphere, from, to, cb, 0);
  if (!cb.collider) return false;
  float d = float(cb.m_closestHitFraction) * maxDistance;
  hit = {FromBt(cb.point), glm::normalize(FromBt(cb.normal)), d, cb.collider};
  return true;
}

}  // namespace plat
