#pragma once
// Turns the collisions of a vehicle into body damage. For each processed collision event it
// judges how hard and from which side the car was hit, dents the vertices of the car's
// deformable meshes around each contact (falloff by a distance curve, modulated by noise),
// pushes small moveable parts, wears detachable parts loose and collects damage for the
// damageable parts (wheels, glass, lamps). Meshes, colliders and part damage are updated once per
// event, after all of its contacts.
#include <memory>
#include <vector>

#include "damage/damage_records.h"
#include "damage/damageable_object.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/math/curve.h"

namespace plat {
class MeshFilter;
class MeshCollider;
class Rigidbody;
struct Collision;
}  // namespace plat
class DetachableObject;
class MoveableDO;

class VehicleDamageController : public plat::Component {
  PLAT_COMPONENT(VehicleDamageController)
 public:
  // Overall sensitivity: hit threshold, dent radius, dent depth and part damage.
  float DamageFactor = 1;
  // Force vectors are clamped to this length; the dent radius reaches MaxDeformRadiusInMaxMag here.
  float MaxCollisionMagnitude = 50;
  float MaxDeformRadiusInMaxMag = 3;
  // Dent depth and the push of moveable parts.
  float DeformMultiplier = 0.3f;
  int MaxContactPoints = 2;
  float MinTimeBetweenCollisions = 0.1f;
  // Falloff over the normalised (squared) distance to the contact, 0 at the contact.
  plat::math::Curve DamageDistanceCurve;
  bool UseNoise = true;
  int NoiseSize = 10;
  bool CalculateNormals = true;
  std::vector<plat::Ref<plat::MeshFilter>> IgnoreDeformMeshes;
  std::vector<plat::Ref<plat::MeshCollider>> IgnoreDeformColliders;
  std::vector<plat::Ref<plat::GameObject>> IgnoreFindInChildsMeshesAndColliders;
  bool EnableLogAndGizmo = false;

  // Raised after each accepted hit with the hit as it was passed in.
  plat::Event<const DamageData&> OnDamageAction;

  // One hit. Non-finite input is refused with a warning.
  void SetDamage(const DamageData& data);
  // Pushes the dented vertices to the meshes and colliders and applies the collected damage.
  void FinalizeDamage();
  // The collision routine (contacts beginning or persisting); loose parts forward theirs here.
  void HandleCollision(const plat::Collision& collision);

  plat::Vec3 CenterPoint() const;
  plat::Vec3 LocalCenterPoint() const { return LocalCenterPoint_; }
  float LastHitTime() const { return LastHitTime_; }
  const std::vector<DamageMeshData>& DamageableMeshes() const { return DamageableMeshes_; }
  const std::vector<DamageableObjectData>& DamageableObjects() const { return DamageableObjects_; }
  const std::vector<plat::Ref<DetachableObject>>& DetachableObjects() const { return DetachableObjects_; }
  bool Gathered() const { return gathered_; }
  // Collects meshes and parts; runs on the first frame (tests may call it earlier). Once only.
  void Gather();

  // What the dump and the ending read: hits accepted by this controller, the deepest vertex
  // displacement so far and how many vertices were ever moved.
  int AcceptedHits() const { return acceptedHits_; }
  float DeepestDent() const { return deepestDent_; }
  int VerticesMoved() const { return verticesMoved_; }

  void Start() override { Gather(); }
  void OnCollisionEnter(const plat::Collision& collision) override { HandleCollision(collision); }
  void OnCollisionStay(const plat::Collision& collision) override { HandleCollision(collision); }
  void Fields(plat::FieldVisitor& f) override;

 private:
  struct MeshState {
    std::vector<plat::Vec3> original;  // as gathered, for the dent depth
    std::vector<unsigned char> moved;  // per vertex: was ever moved
    plat::MeshPtr ownedMesh;           // the copy made for a collider without a render mesh
    // Triangles around each vertex (compressed rows), so a dent re-lights only the faces it
    // bent; and the vertices moved or bent by the current event.
    std::vector<uint32_t> firstTriangle;  // per vertex + 1
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> movedNow;
    std::vector<unsigned char> stamp;     // per vertex: queued for a new normal in this event
  };
  static void BuildAdjacency(MeshState& state, const std::vector<uint32_t>& indices, size_t vertexCount);
  static void RecalculateBentNormals(plat::Mesh& mesh, MeshState& state);
  void GatherMeshes();
  void GatherColliderOnlyMeshes();
  void GatherParts();
  void ComputeLocalCenter();
  bool Ignored(const plat::GameObject* node) const;
  float Falloff(float t) const;
  void DentMeshes(const plat::Vec3& point, const plat::Vec3& force, float radius, float depth);
  void DamageParts(const plat::Vec3& point, float radius, float strength);
  void PushParts(const plat::Vec3& point, const plat::Vec3& force, float radius, float depth);
  void LoosenParts(const plat::Vec3& point, float radius, float strength);
  void CountHit();
  void WarnOnce(bool& flag, const char* message);

  bool gathered_ = false;
  plat::Ref<plat::Rigidbody> RB_;
  std::vector<DamageMeshData> DamageableMeshes_;
  std::vector<MeshState> meshStates_;  // parallel to DamageableMeshes_
  std::vector<plat::Ref<DetachableObject>> DetachableObjects_;
  std::vector<DamageableObjectData> DamageableObjects_;
  std::vector<plat::Ref<MoveableDO>> MoveObjects_;
  plat::Vec3 LocalCenterPoint_{0};
  float LastHitTime_ = 0;
  bool hitBefore_ = false;

  // Working values of the event being processed.
  plat::Vec3 forceA_{0};
  plat::Vec3 normalA_{0};
  int contactsCountA_ = 0;
  float impulsA_ = 0;
  float relativeVelocityMagnitudeA_ = 0;

  int acceptedHits_ = 0;
  float deepestDent_ = 0;
  int verticesMoved_ = 0;
  bool warnedNonFinite_ = false;
  bool warnedNoCurve_ = false;
};
