#pragma once
// A collider from a mesh's triangles: a convex hull of its points when `convex` or when it moves
// with a dynamic body, otherwise the exact triangles (static and kinematic use).
#include "platform/physics/collider.h"
#include "platform/physics/collision_mesh.h"

#include <LinearMath/btVector3.h>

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
  // Moves the vertices and keeps the triangles (a dented body): no allocation when the count
  // matches; a different count is refused with a warning.
  void SetPositions(const std::vector<Vec3>& positions);
  void SetConvex(bool value);
  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
  bool concave() const override { return !convex && !onDynamicBody(); }

 private:
  CollisionMesh mesh_;
  std::vector<btVector3> hullPoints_;
  // The last volume asked for (mass properties ask more than once per rebuild).
  mutable bool volumeValid_ = false;
  mutable Vec3 volumeScale_{0};
  mutable float volume_ = 0;
  std::vector<int> btIndices_;  // Bullet reads 32-bit signed indices
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

}  // namespace plat
