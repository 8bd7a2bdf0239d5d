// Ray and sphere queries of the physics world.
#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace plat {

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;

// Both lookups go through the collider, so a hit with a null collider gives null instead of a
// crash.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

namespace {

// The default (sub-simplex) ray test misses long boxes such as road slabs; GJK does not.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Which colliders a query sees: the mask's layers (each collider's own object layer) and,
// on request, triggers.
struct QueryFilter {
  const PhysicsWorld* world;
  int mask;
  bool triggers;
  // Compared by pointer only; null leaves every object in play.
  const btCollisionObject* ignore = nullptr;

  // The decision for one collider. Layer n is seen when bit n of the mask is set: layer 3 needs a
  // mask containing 8.
  bool Accepts(const Collider* c) const {
    if (!c) return false;
    if (c->isTrigger() && !triggers) return false;
    int layer = c->gameObject()->layer();
    // The range test must come before the shift, because shifting by a negative or too large count
    // is undefined.
    return layer >= 0 && layer < Layers::kCount && (mask & (1 << layer)) != 0;
  }
  // Finds the collider behind a hit that Bullet reports. For a child of a compound, Bullet gives
  // shape part -1 and puts the child index in the triangle index; anything else resolves as -1,
  // the value process() uses for an object with a single shape.
  Collider* Resolve(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
    int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
    return world->ResolveCollider(o, child);
  }
  // Coarse test on the whole object. An object tagged as a collider can be judged at once, but a
  // body may mix layers and triggers among its children, so it passes here and each child goes
  // through Accepts later. The user pointer may be cast only after the tag is checked.
  bool ObjectMaySee(const btCollisionObject* o) const {
    if (o == ignore) return false;
    if (o->getUserIndex() == PhysicsWorld::kColliderTag) return Accepts(static_cast<const Collider*>(o->getUserPointer()));
    return o->getUserIndex() == PhysicsWorld::kBodyTag;
  }
};

// Exact ray tests for the shapes roads and bodies are mostly made of; t is the fraction along
// the ray (from + t * (to - from)). A ray that starts inside a shape does not hit it.
bool RayBox(const btVector3& from, const btVector3& delta, const btBoxShape& box, float& t, btVector3& normal) {
  btVector3 half = box.getHalfExtentsWithMargin();
  // Clips the segment against the three pairs of faces; [enter, leave] is the part still inside
  // all of them. With x from -5, delta 10 and half size 1, t1 is 0.4 and t2 is 0.6, so the hit is
  // at 0.4 with normal -1 on x.
  float enter = 0, leave = 1;
  int axisHit = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    float o = float(from[i]), d = float(delta[i]), h = float(half[i]);
    // Parallel to this pair of faces: the division below would blow up, and the axis either rules
    // the box out or sets no limit.
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    float t1 = (-h - o) / d, t2 = (h - o) / d;
    float s = -1;
    // A ray running towards negative values meets the +h face first, so the two fractions swap and
    // the normal points the positive way.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axisHit = i;
      sign = s;
    }
    leave = std::min(leave, t2);
    // The ranges no longer overlap. This also drops boxes past the end of the ray, since leave
    // never exceeds 1, and boxes behind it, since enter never falls below 0.
    if (enter > leave) return false;
  }
  if (axisHit < 0) return false;  // started inside
  t = enter;
  normal = btVector3(0, 0, 0);
  normal[axisHit] = sign;
  return true;
}

// Solves |from + t * delta| = radius with from relative to the sphere's centre, and takes the
// smaller root, where the ray enters. From (-5,0,0) with delta (10,0,0) and radius 1: a = 100, b =
// -50, c = 24, disc = 100, so t = (50 - 10) / 100 = 0.4.
bool RaySphere(const btVector3& from, const btVector3& delta, float radius, float& t, btVector3& normal) {
  float a = float(delta.length2());
  float b = float(from.dot(delta));
  float c = float(from.length2()) - radius * radius;
  if (c < 0 || a <= 0) return false;  // inside, or no ray
  float disc = b * b - a * c;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  // The hit point lies at distance radius from the centre, so this division gives a unit normal.
  normal = (from + delta * t) / radius;
  return true;
}

// Any other shape: Bullet's own single-object test, with the accurate convex cast.
struct SingleShapeResult : btCollisionWorld::RayResultCallback {
  btVector3 normal;
  SingleShapeResult() { m_flags = kRayFlags; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // The closest fraction starts at 1 in Bullet's base class, so only hits short of the ray's end
    // count, and each later one must be strictly nearer.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Tests one shape at a given world pose. The normal comes back in world space; t and normal mean
// something only when the result is true.
bool RayShape(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
              const btVector3& from, const btVector3& to, float& t, btVector3& normal) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Moving both ends into the box's frame keeps proportions along the ray, so the fraction
      // found there holds in the world too; only the normal has to be turned back.
      btVector3 lf = pose.invXform(from), lt = pose.invXform(to);
      if (!RayBox(lf, lt - lf, *static_cast<const btBoxShape*>(shape), t, normal)) return false;
      normal = pose.getBasis() * normal;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      // A sphere looks the same from every side, so shifting the start is enough and the normal is
      // already in world axes.
      btVector3 lf = from - pose.getOrigin();
      if (!RaySphere(lf, to - from, float(static_cast<const btSphereShape*>(shape)->getRadius()), t, normal)) return false;
      return true;
    }
    default: {
      SingleShapeResult result;
      btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
      btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object), shape, pose, result);
      if (!result.hasHit()) return false;
      t = float(result.m_closestHitFraction);
      normal = result.normal;
      return true;
    }
  }
}

// Walks the objects whose boxes the ray crosses and tests each collider the filter accepts.
template <class OnHit>
struct RayWalker : btBroadphaseRayCallback {
  const QueryFilter& filter;
  btVector3 from, to;
  OnHit& onHit;
  // Bullet's tree walk reads the inverse direction, the signs and the length from the base class,
  // so they must be filled in before rayTest. The two ends must differ, or there is no direction
  // to normalize.
  RayWalker(const QueryFilter& f, const btVector3& a, const btVector3& b, OnHit& h) : filter(f), from(a), to(b), onHit(h) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse in place of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.ObjectMaySee(object)) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    float t;
    btVector3 n;
    // Each child of a compound is a collider of its own, with its own layer and trigger state, so
    // children are filtered and tested one by one. One object can therefore call onHit several
    // times.
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        Collider* c = filter.world->ResolveCollider(object, i);
        if (!filter.Accepts(c)) continue;
        btTransform childPose = pose * compound->getChildTransform(i);
        if (RayShape(object, compound->getChildShape(i), childPose, from, to, t, n)) onHit(c, t, n);
      }
      return true;
    }
    Collider* c = filter.world->ResolveCollider(object, -1);
    if (filter.Accepts(c) && RayShape(object, shape, pose, from, to, t, n)) onHit(c, t, n);
    return true;
  }
};

// Hits reach onHit in the order the broadphase visits objects, not by distance; choosing or
// sorting is the callback's job.
template <class OnHit>
void WalkRay(btCollisionWorld& world, const QueryFilter& filter, const btVector3& from, const btVector3& to, OnHit& onHit) {
  RayWalker<OnHit> walker(filter, from, to, onHit);
  world.getBroadphase()->rayTest(from, to, walker);
}

// Two colliders hit at the same distance (a ray on the seam of two road pieces) are told apart by
// the order they were made, not by the order the broadphase visits them: its tree is balanced by
// comparing node addresses, which differ from run to run.
bool Nearer(float fraction, const Collider* c, float bestFraction, const Collider* best) {
  if (fraction != bestFraction) return fraction < bestFraction;
  // At equal fractions the lower serial wins: 7 beats 12. With a null on either side a tie is
  // never nearer.
  return best && c && c->serial() < best->serial();
}

struct Closest {
  Collider* collider = nullptr;
  // Above the largest possible fraction, 1, so the first hit is taken; a null collider afterwards
  // means nothing was hit.
  float t = 2;
  btVector3 normal;
  void operator()(Collider* c, float fraction, const btVector3& n) {
    if (Nearer(fraction, c, t, collider)) {
      t = fraction;
      collider = c;
      normal = n;
    }
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  // Held by value, so the callback can be built from a temporary filter, as SphereCast does.
  // RayWalker keeps a reference and needs its filter to outlive it.
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal, point;
  explicit ClosestSweep(const QueryFilter& f) : filter(f) {}
  // Replaces Bullet's own group and mask test with the query's filter.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectMaySee(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = filter.Resolve(r.m_hitCollisionObject, r.m_localShapeInfo);
    // A rejected collider must return the fraction unchanged; a smaller one would cut the sweep
    // short and hide what lies behind.
    if (!filter.Accepts(c)) return m_closestHitFraction;
    // The first hit has to beat the starting fraction; after that Nearer decides, so ties go by
    // serial here as well.
    if (collider ? !Nearer(float(r.m_hitFraction), c, float(m_closestHitFraction), collider)
                 : r.m_hitFraction >= m_closestHitFraction) {
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Bullet passes this point in world space for sweeps, whatever the field's name suggests, so
    // it needs no transform.
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

// Checks the input, then writes a unit direction to dir and caps maxDistance in place. The unit
// length is what lets callers turn a fraction into a distance by multiplying with maxDistance. A
// zero direction or a distance of zero or less is a silent miss; NaN is logged. An infinite
// distance is accepted and capped.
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

// Nearest hit along the ray. The hit argument is written only on success, so a miss leaves the
// caller's value as it was.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
  Vec3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
  Flush();
  // Collide and UseGlobal are the two ways to see triggers, the latter only while
  // queriesHitTriggers is on.
  bool seeTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  QueryFilter filter{this, layerMask, seeTriggers};
  Closest closest;
  WalkRay(*world_, filter, ToBt(origin), ToBt(origin + dir * maxDistance), closest);
  if (!closest.collider) return false;
  // A fraction of 0.25 over a maxDistance of 200 is a hit at 50.
  float d = closest.t * maxDistance;
  hit = {origin + dir * d, glm::normalize(FromBt(closest.normal)), d, closest.collider};
  return true;
}

// Skips PrepareRay and Flush, so the caller must pass a finite direction of unit length and a
// finite positive distance: d is a true distance only then. Triggers are not seen.
bool PhysicsWorld::RaycastIgnoring(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                   const Rigidbody* ignore, RaycastHit& hit) {
  QueryFilter filter{this, layerMask, false};
  // A body without a Bullet body gives null here, and then nothing is ignored.
  filter.ignore = ignore ? ignore->btBody() : nullptr;
  Closest closest;
  WalkRay(*world_, filter, ToBt(origin), ToBt(origin + direction * maxDistance), closest);
  if (!closest.collider) return false;
  float d = closest.t * maxDistance;
  hit = {origin + direction * d, glm::normalize(FromBt(closest.normal)), d, closest.collider};
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                             float maxDistance, int layerMask, QueryTriggers triggers) {
  // Cleared before the checks, so a refused ray also leaves an empty list.
  out.clear();
  Vec3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return 0;
  Flush();
  bool seeTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  QueryFilter filter{this, layerMask, seeTriggers};
  // Captures by reference and so uses maxDistance and dir as PrepareRay left them, capped and
  // normalized.
  auto collect = [&](Collider* c, float t, const btVector3& n) {
    float d = t * maxDistance;
    RaycastHit h{origin + dir * d, glm::normalize(FromBt(n)), d, c};
    for (RaycastHit& existing : out) {
      if (existing.collider == c) {  // one hit per collider: the nearest
        if (d < existing.distance) existing = h;
        return;
      }
    }
    out.push_back(h);
  };
  WalkRay(*world_, filter, ToBt(origin), ToBt(origin + dir * maxDistance), collect);
  // Equal distances are ordered by serial, which keeps the result the same from run to run.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
  });
  return int(out.size());
}

// The reported distance is how far the sphere's centre travels, while the reported point is where
// the surfaces touch, so the point generally does not lie on the centre's path.
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggers triggers) {
  Vec3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
  // Written as a negation so that a NaN radius also falls back to a plain ray, along with zero and
  // negative ones.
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
