#include "platform/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace plat {
PLAT_REGISTER_COMPONENT(MeshCollider);

using physics_detail::ToBt;

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Fields(FieldVisitor& f) {
  BaseFields(f);
  f("convex", convex);
  f("mesh", mesh_);
}

void MeshCollider::SetMesh(CollisionMesh mesh) {
  // The live shape reads the old arrays: take it out of the world before they change.
  if (world_) world_->ReleaseShape(this);
  mesh_ = std::move(mesh);
  volumeValid_ = false;
  Refresh();
}

void MeshCollider::SetPositions(const std::vector<Vec3>& positions) {
  if (positions.size() != mesh_.positions.size()) {
    Log::Warning(name(), "Mesh collider keeps its shape: the new vertex count differs");
    return;
  }
  if (world_) world_->ReleaseShape(this);
  std::copy(positions.begin(), positions.end(), mesh_.positions.begin());
  volumeValid_ = false;
  Refresh();
}

void MeshCollider::SetConvex(bool value) {
  if (convex == value) return;
  convex = value;
  Refresh();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) {
  if (mesh_.empty()) {
    Log::Warning(name(), "Mesh collider without triangles is skipped");
    return nullptr;
  }
  // A dynamic body cannot carry exact triangles: it moves with their convex hull.
  if (convex || onDynamicBody()) {
    // One copy into a kept buffer, then one pass of the hull's own set-up (a dented body
    // rebuilds this on every hit).
    hullPoints_.resize(mesh_.positions.size());
    for (size_t i = 0; i < mesh_.positions.size(); ++i) hullPoints_[i] = ToBt(mesh_.positions[i] * scale);
    return std::make_unique<btConvexHullShape>(&hullPoints_[0].x(), int(hullPoints_.size()), int(sizeof(btVector3)));
  }
  // Indices that point outside the vertex list would read stray memory: drop those triangles.
  btIndices_.clear();
  const size_t vertexCount = mesh_.positions.size();
  for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
    uint32_t a = mesh_.indices[t], b = mesh_.indices[t + 1], c = mesh_.indices[t + 2];
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    btIndices_.insert(btIndices_.end(), {int(a), int(b), int(c)});
  }
  if (btIndices_.empty()) {
    Log::Warning(name(), "Mesh collider without valid triangles is skipped");
    return nullptr;
  }
  btIndexedMesh part;
  part.m_numTriangles = int(btIndices_.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(btIndices_.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(vertexCount);
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_.positions.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_vertexType = PHY_FLOAT;
  part.m_indexType = PHY_INTEGER;
  auto triangles = std::make_unique<btTriangleIndexVertexArray>();
  triangles->addIndexedMesh(part, PHY_INTEGER);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  shape->setLocalScaling(ToBt(scale));
  triangles_ = std::move(triangles);  // the shape reads it; released after the old shape
  return shape;
}

float MeshCollider::Volume(const Vec3& scale) const {
  if (mesh_.empty()) return 0;
  if (volumeValid_ && volumeScale_ == scale) return volume_;
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : mesh_.positions) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  Vec3 d = glm::max(hi - lo, Vec3(0.01f));
  volumeValid_ = true;
  volumeScale_ = scale;
  volume_ = d.x * d.y * d.z;
  return volume_;
}

}  // namespace plat
