#pragma once
// A collider from a mesh's triangles: a convex hull of its points when `convex` or when it moves
// with a dynamic body, otherwise the exact triangles (static and kinematic use).
#include "platform/physics/collider.h"
#include "platform/physics/collision_mesh.h"

class btTriangleIndexVertexArray;

namespace plat {

class MeshCollider : public Collider {
  PLAT_COMPONENT(MeshCollider)
 public:
  MeshCollider();
  ~MeshCollider() override;
  bool convex = false;

  const CollisionMesh& mesh() const { return mesh_; }
  // Takes a new mesh (a deformed body, a swapped model); the shape is rebuilt.
  void SetMesh(CollisionMesh mesh);
  void SetConvex(bool value);
  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
  bool concave() const override { return !convex && !onDynamicBody(); }

 private:
  CollisionMesh mesh_;
  std::vector<int> btIndices_;  // Bullet reads 32-bit signed indices
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

}  // namespace plat
