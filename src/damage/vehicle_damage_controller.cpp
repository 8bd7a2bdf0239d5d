/*
 * Turns collisions into dents, damaged parts, pushed parts and loosened parts. The first hit
 * gathers the meshes, colliders and parts below the car. HandleCollision chooses a force and
 * passes each contact to SetDamage, which bends working copies of the vertices and hands damage to
 * the parts; FinalizeDamage then writes the vertices to the meshes and colliders and applies the
 * part damage. Whoever calls SetDamage directly needs FinalizeDamage afterwards for the dents to
 * show. DamageableMeshes_ and meshStates_ share one index, so they must grow together.
 */
#include "damage/vehicle_damage_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "damage/damage_calls.h"
#include "damage/detachable_object.h"
#include "damage/moveable_do.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/perlin.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "vehicle/record_fields.h"

PLAT_REGISTER_COMPONENT(VehicleDamageController);

using plat::Vec3;

namespace {
constexpr float kTiny = 0.00001f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 NormalisedOrZero(const Vec3& v) {
  const float len = glm::length(v);
  // Vectors too short to give a reliable direction become zero, which also avoids dividing by
  // zero; the dot products made with them are then 0.
  return len > kTiny ? v / len : Vec3(0);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The cube of edge `edge` around q against the box.
bool CubeOverlaps(const plat::Bounds& box, const Vec3& q, float edge) {
  const Vec3 d = glm::abs(q - box.center);
  // The cube reaches half its edge to each side, so a box extent of 1 and an edge of 0.5 overlap
  // up to 1.25 from the box centre on that axis.
  const Vec3 reach = box.extents + Vec3(edge * 0.5f);
  return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

bool AnyAncestorIn(const plat::GameObject* node, const std::vector<plat::Ref<plat::GameObject>>& list) {
  // The walk starts at the parent: a listed object shields what lies below it, but not the
  // components on itself.
  for (const plat::GameObject* a = node->parent(); a; a = a->parent()) {
    for (const auto& ignored : list) {
      if (ignored.get() == a) return true;
    }
  }
  return false;
}
}  // namespace

void VehicleDamageController::Fields(plat::FieldVisitor& f) {
  f("DamageFactor", DamageFactor);
  f("MaxCollisionMagnitude", MaxCollisionMagnitude);
  f("MaxDeformRadiusInMaxMag", MaxDeformRadiusInMaxMag);
  f("DeformMultiplier", DeformMultiplier);
  f("MaxContactPoints", MaxContactPoints);
  f("MinTimeBetweenCollisions", MinTimeBetweenCollisions);
  f("DamageDistanceCurve", DamageDistanceCurve);
  f("UseNoise", UseNoise);
  f("NoiseSize", NoiseSize);
  f("CalculateNormals", CalculateNormals);
  f("IgnoreDeformMeshes", IgnoreDeformMeshes);
  f("IgnoreDeformColliders", IgnoreDeformColliders);
  f("IgnoreFindInChildsMeshesAndColliders", IgnoreFindInChildsMeshesAndColliders);
  f("EnableLogAndGizmo", EnableLogAndGizmo);
}

void VehicleDamageController::WarnOnce(bool& flag, const char* message) {
  if (flag) return;
  flag = true;
  plat::Log::Warning(name(), message);
}

// ---- gathering --------------------------------------------------------------------------------

bool VehicleDamageController::Ignored(const plat::GameObject* node) const {
  return AnyAncestorIn(node, IgnoreFindInChildsMeshesAndColliders);
}

void VehicleDamageController::Gather() {
  if (gathered_) return;
  // Hits arrive often and the gathering walks the whole hierarchy, so it is done once; parts added
  // to the car later are not picked up.
  gathered_ = true;
  RB_ = plat::Ref<plat::Rigidbody>(GetComponent<plat::Rigidbody>());
  if (DamageDistanceCurve.empty()) {
    WarnOnce(warnedNoCurve_, "DamageDistanceCurve has no keys; dents fall off in a straight line");
  }
  // Drawn meshes go first because the collider pass skips colliders already tied to one of them.
  // The centre comes last, as it averages the gathered vertices.
  GatherMeshes();
  GatherColliderOnlyMeshes();
  GatherParts();
  ComputeLocalCenter();
}

void VehicleDamageController::GatherMeshes() {
  std::vector<plat::MeshFilter*> filters;
  gameObject()->GetComponentsInChildren(filters);
  for (plat::MeshFilter* filter : filters) {
    if (!filter->enabled()) continue;
    plat::GameObject* node = filter->gameObject();
    if (Ignored(node)) continue;
    if (std::any_of(IgnoreDeformMeshes.begin(), IgnoreDeformMeshes.end(),
                    [&](const auto& r) { return r.get() == filter; }))
      continue;
    const plat::MeshPtr& shared = filter->sharedMesh();
    if (!shared || !shared->isReadable) continue;
    if (shared->vertexCount() == 0) {
      plat::Log::Warning(node->name(), "Mesh without vertices is not dented");
      continue;
    }
    DamageMeshData record;
    record.Mesh = filter->mesh();
    record.Node = plat::Ref<plat::GameObject>(node);
    if (auto* collider = node->GetComponent<plat::MeshCollider>()) {
      const bool ignoredCollider = std::any_of(IgnoreDeformColliders.begin(), IgnoreDeformColliders.end(),
                                               [&](const auto& r) { return r.get() == collider; });
      // An ignored collider keeps its shape while the drawn mesh on the same node still bends.
      if (!ignoredCollider) {
        // The collider takes over the drawn mesh's geometry, so the positions FinalizeDamage later
        // sends it match its vertex count and order.
        collider->SetMesh({record.Mesh->vertices(), record.Mesh->triangles()});
        record.ColliderComponent = plat::Ref<plat::MeshCollider>(collider);
      }
    }
    record.Verts = record.Mesh->vertices();
    MeshState state;
    // The untouched positions are kept so that the depth of a dent can be measured from the
    // original shape, however many hits follow.
    state.original = record.Verts;
    state.moved.assign(record.Verts.size(), 0);
    BuildAdjacency(state, record.Mesh->triangles(), record.Verts.size());
    DamageableMeshes_.push_back(std::move(record));
    meshStates_.push_back(std::move(state));
  }
}

void VehicleDamageController::GatherColliderOnlyMeshes() {
  std::vector<plat::MeshCollider*> colliders;
  gameObject()->GetComponentsInChildren(colliders);
  for (plat::MeshCollider* collider : colliders) {
    if (!collider->enabled()) continue;
    plat::GameObject* node = collider->gameObject();
    if (Ignored(node)) continue;
    if (std::any_of(IgnoreDeformColliders.begin(), IgnoreDeformColliders.end(),
                    [&](const auto& r) { return r.get() == collider; }))
      continue;
    // A collider already bent along with its drawn mesh would otherwise get a second record and be
    // dented twice.
    if (std::any_of(DamageableMeshes_.begin(), DamageableMeshes_.end(),
                    [&](const DamageMeshData& d) { return d.ColliderComponent.get() == collider; }))
      continue;
    const plat::CollisionMesh& source = collider->mesh();
    if (source.positions.empty()) {
      plat::Log::Warning(node->name(), "Mesh collider without vertices is not dented");
      continue;
    }
    MeshState state;
    state.ownedMesh = std::make_shared<plat::Mesh>(node->name() + "_Collider");
    state.ownedMesh->SetVertices(source.positions);
    state.ownedMesh->SetTriangles(source.indices);
    DamageMeshData record;
    record.Node = plat::Ref<plat::GameObject>(node);
    record.ColliderComponent = plat::Ref<plat::MeshCollider>(collider);
    // The record holds a plain pointer while the shared pointer in the state owns the mesh. Moving
    // the state into meshStates_ leaves the mesh where it is, so the pointer stays valid.
    record.Mesh = state.ownedMesh.get();
    record.Verts = source.positions;
    state.original = record.Verts;
    state.moved.assign(record.Verts.size(), 0);
    BuildAdjacency(state, state.ownedMesh->triangles(), record.Verts.size());
    DamageableMeshes_.push_back(std::move(record));
    meshStates_.push_back(std::move(state));
  }
}

void VehicleDamageController::GatherParts() {
  std::vector<DetachableObject*> detachables;
  gameObject()->GetComponentsInChildren(detachables);
  for (DetachableObject* d : detachables) {
    if (d->enabled()) DetachableObjects_.emplace_back(d);
  }
  std::vector<MoveableDO*> moveables;
  gameObject()->GetComponentsInChildren(moveables);
  for (MoveableDO* m : moveables) {
    if (m->enabled()) MoveObjects_.emplace_back(m);
  }
  std::vector<DamageableObject*> parts;
  gameObject()->GetComponentsInChildren(parts);
  for (DamageableObject* p : parts) {
    if (p->enabled()) DamageableObjects_.emplace_back(p);
  }
}

void VehicleDamageController::ComputeLocalCenter() {
  // The mean over every deformable vertex in the root's frame. A car without any falls back to
  // its body's centre of mass (or its origin).
  Vec3 sum(0);
  size_t count = 0;
  const plat::Transform& root = transform();
  for (const DamageMeshData& record : DamageableMeshes_) {
    const plat::GameObject* node = record.Node.get();
    if (!node || !record.Mesh) continue;
    // Nodes have their own frames, so vertices are brought into the root's frame before they are
    // summed. The mean weighs by vertex, not by mesh: one with 300 vertices pulls three times as
    // hard as one with 100.
    const plat::Mat4 toRoot = root.worldToLocalMatrix() * node->transform().localToWorldMatrix();
    for (const Vec3& v : record.Mesh->vertices()) sum += Vec3(toRoot * plat::Vec4(v, 1));
    count += record.Mesh->vertices().size();
  }
  if (count > 0) {
    LocalCenterPoint_ = sum / float(count);
  } else {
    plat::Rigidbody* body = RB_.get();
    LocalCenterPoint_ = body ? body->centerOfMass() : Vec3(0);
  }
}

Vec3 VehicleDamageController::CenterPoint() const { return transform().TransformPoint(LocalCenterPoint_); }

float VehicleDamageController::Falloff(float t) const {
  // Callers have checked that the squared distance is below the radius, so t runs from 0 at the
  // hit to just under 1 at the rim. Without a curve, t of 0.25 gives 0.75.
  if (DamageDistanceCurve.empty()) return 1 - t;
  return DamageDistanceCurve.Evaluate(t);
}

// ---- one collision event ------------------------------------------------------------------------

void VehicleDamageController::HandleCollision(const plat::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Barrier")) return;
  const float now = plat::Time::time();
  // Rejects further collisions within the interval after an accepted one, before any gathering or
  // vertex work is done.
  if (now - LastHitTime_ < MinTimeBetweenCollisions) return;
  if (!Finite(collision.impulse) || !Finite(collision.relativeVelocity)) {
    WarnOnce(warnedNonFinite_, "Collision with a non-finite impulse or velocity is ignored");
    return;
  }
  if (!gathered_) Gather();
  forceA_ = Vec3(0);
  normalA_ = Vec3(0);
  contactsCountA_ = std::min(collision.contactCount(), MaxContactPoints);
  // The impulse is scaled down so that it can be compared with the speed: a length of 5000 counts
  // as 5.
  impulsA_ = glm::length(collision.impulse) * 0.001f;
  relativeVelocityMagnitudeA_ = glm::length(collision.relativeVelocity);
  // With a DamageFactor of 1, an impulse of 0.8 after scaling and a speed of 0.9 end here.
  // LastHitTime_ is not set, so a light touch does not block a harder collision right after it.
  if (DamageFactor * std::max(impulsA_, relativeVelocityMagnitudeA_) <= 1) return;

  // A larger impulse gives one force and normal for the whole collision; a larger speed makes the
  // loop take the normal from each contact instead.
  if (impulsA_ > relativeVelocityMagnitudeA_) {
    forceA_ = collision.impulse * 0.001f;
    normalA_ = NormalisedOrZero(collision.impulse);
  }
  for (int i = 0; i < contactsCountA_; ++i) {
    const plat::ContactPoint& contact = collision.GetContact(i);
    if (relativeVelocityMagnitudeA_ > impulsA_) {
      normalA_ = contact.normal;
      forceA_ = collision.relativeVelocity;
    } else if (glm::dot(forceA_, CenterPoint() - contact.point) < 0) {
      // The force must point into the car; the flip carries over to the following contacts.
      forceA_ = -forceA_;
      // Force and normal turn together, so their dot product, which SetDamage uses to judge the
      // angle of the hit, keeps its sign.
      normalA_ = -normalA_;
    }
    SetDamage({contact.point, forceA_, normalA_});
  }
  if (EnableLogAndGizmo) {
    if (relativeVelocityMagnitudeA_ > impulsA_) {
      plat::Log::Info("relativeVelocity " + std::to_string(relativeVelocityMagnitudeA_));
    } else {
      plat::Log::Info("impuls " + std::to_string(impulsA_));
    }
  }
  // Runs once after all contacts, so normals, bounds and collider shapes are not rebuilt for each
  // of them.
  FinalizeDamage();
  LastHitTime_ = now;
}

// ---- one hit --------------------------------------------------------------------------------------

void VehicleDamageController::SetDamage(const DamageData& data) {
  if (!Finite(data.DamagePoint) || !Finite(data.DamageForce) || !Finite(data.SurfaceNormal)) {
    WarnOnce(warnedNonFinite_, "Hit with a non-finite point, force or normal is ignored");
    return;
  }
  // SetDamage can be called without a collision, so it has its own check that the car is gathered.
  if (!gathered_) Gather();
  const Vec3 P = data.DamagePoint;
  Vec3 F = data.DamageForce;
  float m = glm::length(F);
  if (m > MaxCollisionMagnitude) {
    // Scaling keeps the direction: with a limit of 15, a force of length 30 is halved.
    F *= MaxCollisionMagnitude / m;
    m = MaxCollisionMagnitude;
  }
  const Vec3 u = m > kTiny ? F / m : Vec3(0);
  const float facing = Clamp01(glm::dot(u, data.SurfaceNormal));
  const float toward = glm::dot(u, NormalisedOrZero(CenterPoint() - P));
  // facing is 1 when the force runs along the normal, and toward is 1 when it aims at the car's
  // centre, -1 when it aims away. The best hit gives 1 * 2 * 0.3 = 0.6; facing 0.5 and toward 0
  // give 0.15; a force straight away from the centre gives 0 and is dropped below.
  const float k = facing * (toward + 1) * 0.3f;
  if (k <= 0.02f) return;

  // At the force limit and a DamageFactor of 1 the radius is exactly MaxDeformRadiusInMaxMag; half
  // the force gives half of it.
  const float radius = MaxDeformRadiusInMaxMag * m * DamageFactor / MaxCollisionMagnitude;
  // The force's length is left out here because DentMeshes and PushParts multiply depth by the
  // force vector itself. With k 0.6 and a factor of 1 the depth is 0.006, so a force of 10 moves a
  // vertex by up to 0.06 before falloff, noise and DeformMultiplier.
  const float depth = DamageFactor * k * 0.01f;
  const float strength = m * DamageFactor;
  DentMeshes(P, F, radius, depth);
  DamageParts(P, radius, k * strength);
  PushParts(P, F, radius, depth);
  LoosenParts(P, radius, k * strength);
  // Counts contacts that passed the threshold, not collisions: one crash with three such contacts
  // counts as three hits.
  CountHit();
  // Listeners get the hit as it came in, with the force before the cap.
  OnDamageAction.Invoke(data);
}

void VehicleDamageController::DentMeshes(const Vec3& point, const Vec3& force, float radius, float depth) {
  if (radius <= 0 || depth <= 0 || DeformMultiplier == 0) return;
  const float scale = depth * DeformMultiplier;
  for (size_t r = 0; r < DamageableMeshes_.size(); ++r) {
    DamageMeshData& record = DamageableMeshes_[r];
    const plat::GameObject* node = record.Node.get();
    if (!node || !record.Mesh) continue;
    const plat::Transform& t = node->transform();
    // The hit is brought into the node's space once, which is cheaper than converting each vertex;
    // distances below are therefore in the node's local units.
    const Vec3 q = t.InverseTransformPoint(point);
    // Skips the vertex loop for meshes out of reach. The bounds are refreshed only in
    // FinalizeDamage, so later contacts of one collision still test against the earlier bounds.
    if (!CubeOverlaps(record.Mesh->bounds(), q, radius)) continue;
    const Vec3 step = t.InverseTransformDirection(force) * scale;
    MeshState& state = meshStates_[r];
    std::vector<Vec3>& verts = record.Verts;
    for (size_t i = 0; i < verts.size(); ++i) {
      Vec3& v = verts[i];
      const Vec3 d = v - q;
      // With a radius of 0.25 a vertex 0.3 away has s = 0.09 and takes Falloff(0.36), or 0.64 on a
      // straight line; the dent ends at a distance of 0.5.
      const float s = glm::dot(d, d);
      // The squared distance is compared with the radius: the falloff is steeper at the rim.
      if (s >= radius) continue;
      float n = 1;
      // Adding 0.5 means that a noise value of 0.5 leaves the dent as it is, while other values
      // deepen or flatten it.
      if (UseNoise) n = plat::math::PerlinNoise(v.x * float(NoiseSize), v.y * float(NoiseSize)) + 0.5f;
      v += step * (Falloff(s / radius) * n);
      // stamp covers only the work since the last FinalizeDamage. It puts a vertex in movedNow
      // once, even when several contacts bend it.
      if (!state.stamp[i]) {
        state.stamp[i] = 1;
        state.movedNow.push_back(uint32_t(i));
      }
      // Unlike stamp, moved is not cleared in FinalizeDamage, so verticesMoved_ counts distinct
      // vertices and a second dent in the same place adds nothing.
      if (!state.moved[i]) {
        state.moved[i] = 1;
        ++verticesMoved_;
      }
      const Vec3 sink = v - state.original[i];
      deepestDent_ = std::max(deepestDent_, glm::length(sink));
      record.Damaged = true;
    }
  }
}

void VehicleDamageController::DamageParts(const Vec3& point, float radius, float strength) {
  for (DamageableObjectData& data : DamageableObjects_) {
    DamageableObject* part = data.Part();
    // Parts without health left take no more damage.
    if (!part || part->Health <= 0) continue;
    const Vec3 c = part->transform().TransformPoint(part->LocalCenterPoint());
    const Vec3 d = c - point;
    const float s = glm::dot(d, d);
    // Damage is only handed over here; FinalizeDamage calls ApplyDamage once the contacts are
    // through. The distance is squared and compared with the radius as for vertices, so parts and
    // dents share one reach.
    if (s < radius) data.TrySetMaxDamage(strength * Falloff(s / radius));
  }
}

void VehicleDamageController::PushParts(const Vec3& point, const Vec3& force, float radius, float depth) {
  for (const plat::Ref<MoveableDO>& ref : MoveObjects_) {
    MoveableDO* part = ref.get();
    // Living parts are moved at once rather than in FinalizeDamage, so each contact within reach
    // shifts them further.
    if (!part || part->Health <= 0) continue;
    const plat::Transform& t = part->transform();
    const Vec3 c = t.TransformPoint(part->LocalCenterPoint());
    const Vec3 d = c - point;
    const float s = glm::dot(d, d);
    if (s >= radius) continue;
    const Vec3 f = t.InverseTransformDirection(force);
    part->MoveObject(f * (depth * Falloff(s / radius) * DeformMultiplier));
  }
}

void VehicleDamageController::LoosenParts(const Vec3& point, float radius, float strength) {
  for (const plat::Ref<DetachableObject>& ref : DetachableObjects_) {
    DetachableObject* part = ref.get();
    if (!part) continue;
    // Check points are stored in the part's own space, so the hit is moved there and the distance
    // follows the part's scale.
    const Vec3 q = part->transform().InverseTransformPoint(point);
    for (const Vec3& p : part->DamageCheckPoints) {
      const Vec3 d = p - q;
      const float s = glm::dot(d, d);
      if (s >= radius) continue;
      // Tested again for each check point, as the previous one may just have loosened the part.
      // One hit near two check points wears the part down twice.
      if (part->IsLoose() || part->LooseForce <= 0) continue;
      part->SetDamageForce(strength * Falloff(s / radius));
    }
  }
}

void VehicleDamageController::CountHit() {
  ++acceptedHits_;
  damage_calls::RefreshRepairOffer();
  damage_calls::CountHitOnCurrentCar();
}

// ---- finalisation --------------------------------------------------------------------------------

void VehicleDamageController::BuildAdjacency(MeshState& state, const std::vector<uint32_t>& indices,
                                             size_t vertexCount) {
  // Builds, for each vertex, the list of triangles that use it, packed in one array: those of v
  // lie from firstTriangle[v] up to but not including firstTriangle[v + 1]. The extra entry at the
  // end gives the last vertex its upper limit.
  state.firstTriangle.assign(vertexCount + 1, 0);
  state.stamp.assign(vertexCount, 0);
  // stamp admits a vertex once, so movedNow cannot outgrow this and does not reallocate during a
  // hit.
  state.movedNow.reserve(vertexCount);
  const size_t triangleCount = indices.size() / 3;
  auto valid = [&](size_t t) {
    return indices[3 * t] < vertexCount && indices[3 * t + 1] < vertexCount && indices[3 * t + 2] < vertexCount;
  };
  for (size_t t = 0; t < triangleCount; ++t) {
    // A triangle with an index out of range is left out whole. Both passes must skip the same
    // ones, or the counts would not fit the filled lists.
    if (!valid(t)) continue;
    for (int k = 0; k < 3; ++k) ++state.firstTriangle[indices[3 * t + k] + 1];
  }
  // Turns the counts, stored one place to the right, into start positions: vertices used by 1, 2
  // and 1 triangles give 0, 1, 3, 4.
  for (size_t v = 0; v < vertexCount; ++v) state.firstTriangle[v + 1] += state.firstTriangle[v];
  state.triangles.assign(state.firstTriangle[vertexCount], 0);
  // A separate copy serves as write positions, because filling moves them forward while
  // firstTriangle must keep the starts.
  std::vector<uint32_t> fill(state.firstTriangle.begin(), state.firstTriangle.end() - 1);
  for (size_t t = 0; t < triangleCount; ++t) {
    if (!valid(t)) continue;
    for (int k = 0; k < 3; ++k) state.triangles[fill[indices[3 * t + k]]++] = uint32_t(t);
  }
}

void VehicleDamageController::RecalculateBentNormals(plat::Mesh& mesh, MeshState& state) {
  const std::vector<Vec3>& verts = mesh.vertices();
  const std::vector<uint32_t>& indices = mesh.triangles();
  // Without one normal per vertex, or with a table built for another vertex count, the local
  // update would read the wrong entries, so the whole mesh is recalculated.
  if (mesh.normals().size() != verts.size() || state.firstTriangle.size() != verts.size() + 1) {
    mesh.RecalculateNormals();
    return;
  }
  // Every vertex sharing a face with a moved one gets a new normal: the moved vertices' list
  // grows with their neighbours, each once.
  const size_t movedCount = state.movedNow.size();
  // The limit is fixed before the list grows, so only direct neighbours of moved vertices join;
  // following the new entries too would spread over the whole connected mesh.
  for (size_t m = 0; m < movedCount; ++m) {
    const uint32_t v = state.movedNow[m];
    for (uint32_t a = state.firstTriangle[v]; a < state.firstTriangle[v + 1]; ++a) {
      const uint32_t t = state.triangles[a];
      for (int k = 0; k < 3; ++k) {
        const uint32_t w = indices[3 * t + k];
        if (!state.stamp[w]) {
          state.stamp[w] = 1;
          state.movedNow.push_back(w);
        }
      }
    }
  }
  std::vector<Vec3>& normals = mesh.EditNormals();
  for (uint32_t v : state.movedNow) {
    Vec3 sum(0);
    for (uint32_t a = state.firstTriangle[v]; a < state.firstTriangle[v + 1]; ++a) {
      const uint32_t t = state.triangles[a];
      const Vec3& p0 = verts[indices[3 * t]];
      // The cross product is not normalised, so its length of twice the triangle's area lets large
      // faces weigh more: legs of 2 and 2 at a right angle add a vector of length 4, legs of 1 and
      // 1 one of length 1.
      sum += glm::cross(verts[indices[3 * t + 1]] - p0, verts[indices[3 * t + 2]] - p0);
    }
    const float len = glm::length(sum);
    // Faces squeezed flat or cancelling each other out leave no direction; a fixed upward normal
    // avoids dividing by nearly zero.
    normals[v] = len > 1e-12f ? sum / len : Vec3(0, 1, 0);
  }
}

void VehicleDamageController::FinalizeDamage() {
  for (size_t r = 0; r < DamageableMeshes_.size(); ++r) {
    DamageMeshData& record = DamageableMeshes_[r];
    MeshState& state = meshStates_[r];
    // Meshes that no contact bent since the last call are skipped, so their normals and collider
    // shapes are not rebuilt.
    if (!record.Damaged) continue;
    plat::Mesh* mesh = record.Mesh;
    // With equal counts the positions are copied into the existing array and just the bent area
    // gets new normals. If the mesh has changed size, all its vertices are replaced and the
    // adjacency table is not used.
    if (mesh && mesh->vertexCount() == int(record.Verts.size())) {
      std::vector<Vec3>& target = mesh->EditVertices();
      std::copy(record.Verts.begin(), record.Verts.end(), target.begin());
      // Has to follow the copy, since it reads the mesh's new positions, and come before the
      // stamps are cleared, since it uses them to find neighbours.
      if (CalculateNormals) RecalculateBentNormals(*mesh, state);
      mesh->RecalculateBounds();
    } else if (mesh) {
      mesh->SetVertices(record.Verts);
      if (CalculateNormals) mesh->RecalculateNormals();
      mesh->RecalculateBounds();
    }
    // Clearing by list avoids a pass over the whole mesh. Neighbours added for the normals are in
    // the list too, so no stamp is left to keep a vertex out of the next hit's list.
    for (uint32_t v : state.movedNow) state.stamp[v] = 0;
    state.movedNow.clear();
    // The collider gets the same working positions as the drawn mesh, so later contacts meet the
    // dented shape.
    if (plat::MeshCollider* collider = record.ColliderComponent.get()) collider->SetPositions(record.Verts);
    record.Damaged = false;
  }
  // Runs outside the mesh loop, so parts take their damage even when no vertex moved.
  for (DamageableObjectData& data : DamageableObjects_) data.ApplyDamage();
}
