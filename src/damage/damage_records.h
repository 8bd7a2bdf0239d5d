#pragma once
// Plain records of the damage pipeline: one hit, the damage one part collects during one
// collision, one deformable mesh of a vehicle, and one hinge of a detachable part.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/render/mesh.h"
#include "vehicle/record_fields.h"

namespace plat {
class GameObject;
class MeshFilter;
class MeshCollider;
}  // namespace plat
class DamageableObject;

// One damage event, world space.
struct DamageData {
  plat::Vec3 DamagePoint{0};
  plat::Vec3 DamageForce{0};
  plat::Vec3 SurfaceNormal{0};
};

// The largest damage one part was given since the last application.
class DamageableObjectData {
 public:
  explicit DamageableObjectData(DamageableObject* part) : DamageableObject_(part) {}

  // The part (the record's DamageableObject).
  ::DamageableObject* Part() const { return DamageableObject_.get(); }
  float Damage() const { return Damage_; }
  void TrySetMaxDamage(float damage) {
    if (Damage_ < damage) Damage_ = damage;
  }
  // Applies the collected damage once (through the part's own SetDamage) and starts over.
  void ApplyDamage();

 private:
  plat::Ref<::DamageableObject> DamageableObject_;
  float Damage_ = 0;
};

// One deformable mesh of a vehicle, with a working copy of its vertices in the mesh's frame.
struct DamageMeshData {
  plat::Ref<plat::GameObject> Node;
  plat::Ref<plat::MeshFilter> MeshComponent;  // declared; left empty when the record is built
  plat::Ref<plat::MeshCollider> ColliderComponent;
  bool Damaged = false;
  std::vector<plat::Vec3> Verts;
  // The vehicle's own copy of the mesh, drawn and collided with.
  plat::Mesh* Mesh = nullptr;
};

// One hinge a detachable part may swing on once it comes loose.
struct PartJoint {
  plat::Vec3 hingeAnchor{0};
  plat::Vec3 hingeAxis{1, 0, 0};
  bool useLimits = false;
  float minLimit = 0;
  float maxLimit = 0;
  float bounciness = 0;
  bool useSpring = false;
  float springTargetPosition = 0;
  float springForce = 0;
  float springDamper = 0;

  void Fields(plat::FieldVisitor& f);
};

namespace plat {
template <>
struct FieldCodec<PartJoint> : RecordFields<PartJoint> {};
}  // namespace plat
