#pragma once
// A triangle mesh with per-vertex positions, normals, colours and texture coordinates. The data
// is readable and writable while the game runs (the damage model dents vertices); every change
// bumps `version`, and the renderer re-uploads a mesh only when its version moved.
//
// Write through the Set* functions, or edit in place through Edit*() which marks the mesh
// changed. Meshes are shared by pointer: many renderers may draw one mesh (and are then drawn
// instanced); Clone() gives an object its own copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/bounds.h"

namespace plat {

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  std::shared_ptr<Mesh> Clone() const;

  std::string name;
  // When false the vertices cannot be read back (the damage model skips such meshes).
  bool isReadable = true;
  // The generator description this mesh was built from (empty for hand-made meshes).
  std::string shapeJson;

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  // A coarser set of triangles over the same vertices, which the shadow map draws instead when
  // it is not empty: a dense panel's shadow looks the same from far fewer triangles, and since
  // the vertices are shared it still follows every dent.
  const std::vector<std::uint32_t>& shadowTriangles() const { return shadowTriangles_; }

  void SetVertices(std::vector<Vec3> v);
  void SetNormals(std::vector<Vec3> n);
  void SetColors(std::vector<Color> c);
  void SetUV(std::vector<Vec2> uv);
  // Indices, three per triangle; any index out of range drops that triangle with a warning.
  // Setting the triangles clears the shadow triangles (they were made for the old ones).
  void SetTriangles(std::vector<std::uint32_t> t);
  // Indices, three per triangle; a set with any index out of range is dropped with a warning.
  void SetShadowTriangles(std::vector<std::uint32_t> t);
  std::vector<Vec3>& EditVertices() { MarkChanged(); return vertices_; }
  std::vector<Vec3>& EditNormals() { MarkChanged(); return normals_; }
  std::vector<Color>& EditColors() { MarkChanged(); return colors_; }
  std::vector<Vec2>& EditUV() { MarkChanged(); return uv_; }
  void Clear();

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Smooth normals: each vertex gets the area-weighted mean of the faces that use it. Faces
  // that should look hard need their own vertices (the generators do that for boxes).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }

  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }
  // Unique for the process; caches key on it.
  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Color> colors_;
  std::vector<Vec2> uv_;
  std::vector<std::uint32_t> triangles_;
  std::vector<std::uint32_t> shadowTriangles_;
  std::uint32_t shadowIndexEnd_ = 0;  // one past the largest index the shadow triangles use
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace plat
