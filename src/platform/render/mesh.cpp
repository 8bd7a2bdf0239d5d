/*
 * Stores a mesh as per-vertex arrays plus two index lists, checking indices as they are set.
 * Vertices must go in before either list, because the check uses the current vertex count. Changes
 * to the data end in MarkChanged, but RecalculateBounds alone does not call it.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"

namespace plat {

namespace {
// Meshes are also made on the template loader's thread.
std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(NextMeshId()) {}

// The copy gets its own id and its own arrays, so editing one mesh leaves the other alone.
std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>(name);
  copy->isReadable = isReadable;
  copy->shapeJson = shapeJson;
  copy->vertices_ = vertices_;
  copy->normals_ = normals_;
  copy->colors_ = colors_;
  copy->uv_ = uv_;
  copy->triangles_ = triangles_;
  copy->shadowTriangles_ = shadowTriangles_;
  copy->shadowIndexEnd_ = shadowIndexEnd_;
  copy->bounds_ = bounds_;
  return copy;
}

void Mesh::SetVertices(std::vector<Vec3> v) {
  vertices_ = std::move(v);
  // shadowIndexEnd_ is the highest shadow index plus one, so one comparison finds a stale list: an
  // end of 8 does not fit 6 vertices. Ordinary triangles and the bounds are left as they were.
  if (shadowIndexEnd_ > vertices_.size()) {
    shadowTriangles_.clear();
    shadowIndexEnd_ = 0;
  }
  MarkChanged();
}
void Mesh::SetNormals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  MarkChanged();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  MarkChanged();
}
void Mesh::SetUV(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  MarkChanged();
}

// Discards the shadow triangles, so those must be set afterwards. Bad triangles are skipped one by
// one: 7 indices count as 6, and a triangle naming vertex 4 of 4 is dropped.
void Mesh::SetTriangles(std::vector<std::uint32_t> t) {
  shadowTriangles_.clear();
  shadowIndexEnd_ = 0;
  const std::size_t whole = t.size() - t.size() % 3;
  if (whole != t.size()) Log::Warning("Mesh '" + name + "': index count is not a multiple of 3");
  triangles_.clear();
  triangles_.reserve(whole);
  std::size_t dropped = 0;
  const auto n = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < whole; i += 3) {
    if (t[i] >= n || t[i + 1] >= n || t[i + 2] >= n) {
      ++dropped;
      continue;
    }
    triangles_.insert(triangles_.end(), {t[i], t[i + 1], t[i + 2]});
  }
  if (dropped)
    Log::Warning("Mesh '" + name + "': dropped " + std::to_string(dropped) +
                 " triangles with indices past the vertex count");
  RecalculateBounds();
  MarkChanged();
}

// Unlike SetTriangles, this takes the list whole or not at all. An empty list is accepted and
// leaves no shadow triangles.
void Mesh::SetShadowTriangles(std::vector<std::uint32_t> t) {
  shadowTriangles_.clear();
  shadowIndexEnd_ = 0;
  std::uint32_t end = 0;
  for (std::uint32_t i : t) end = std::max(end, i + 1);
  if (t.size() % 3 != 0 || end > vertices_.size()) {
    Log::Warning("Mesh '" + name + "': shadow triangles dropped (index count not a multiple of 3, or an index past the vertex count)");
  } else {
    shadowTriangles_ = std::move(t);
    shadowIndexEnd_ = end;
  }
  MarkChanged();
}

void Mesh::Clear() {
  shadowTriangles_.clear();
  shadowIndexEnd_ = 0;
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  MarkChanged();
}

// Faces sharing a vertex add up to a smooth normal there; a hard edge needs separate vertices.
void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vec3(0));
  const std::size_t n = vertices_.size();
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= n || b >= n || c >= n) continue;  // vertices shrank after the indices were set
    // The cross product's length is twice the area, so big faces weigh more.
    const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (Vec3& v : normals_) {
    const float len = glm::length(v);
    // Vertices without a usable face point up instead of dividing by nearly zero.
    v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
  }
  MarkChanged();
}

// Covers all vertices, including those no triangle uses.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 mn = vertices_[0], mx = vertices_[0];
  for (const Vec3& v : vertices_) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

}  // namespace plat
