#include "platform/render/mesh_generators.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/core/log.h"

namespace plat::meshgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// The lines of a grid the shadow triangles keep: every line of the bands before `flatFirst` and
// after `flatLast` (a rounded box's bevels), and across the flat part between them at most
// kShadowCells cells, whose ends fall on lines of the full grid.
constexpr int kShadowCells = 3;
std::vector<int> ShadowLines(int lineCount, int flatFirst, int flatLast) {
  std::vector<int> kept;
  const int stride = std::max(1, (flatLast - flatFirst + kShadowCells - 1) / kShadowCells);
  for (int i = 0; i < lineCount; ++i)
    if (i <= flatFirst || i >= flatLast || (i - flatFirst) % stride == 0) kept.push_back(i);
  return kept;
}

struct Builder {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  std::vector<std::uint32_t> shadowIndices;  // coarser cells over the same vertices (Mesh::shadowTriangles)
  // A triangle added outside a grid has no coarse counterpart: the mesh then casts with all of its own.
  bool shadowIncomplete = false;
  bool inGrid = false;

  std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }
  // Adds triangle a, b, c wound so that its face normal agrees with `outward`.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward,
                std::vector<std::uint32_t>* into = nullptr) {
    const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    if (!into && !inGrid) shadowIncomplete = true;
    std::vector<std::uint32_t>& list = into ? *into : indices;
    list.insert(list.end(), {a, b, c});
  }
  // The cells of a grid of `row` vertices a row starting at `base`, two triangles each: every
  // cell, and the coarse cells between the kept lines for the shadow.
  void GridCells(std::uint32_t base, std::uint32_t row, std::uint32_t rows, const Vec3& outward,
                 const std::vector<int>& keptU, const std::vector<int>& keptV) {
    inGrid = true;
    for (std::uint32_t j = 0; j + 1 < rows; ++j)
      for (std::uint32_t i = 0; i + 1 < row; ++i) {
        const std::uint32_t a = base + j * row + i, c = a + row + 1;
        Triangle(a, a + 1, c, outward);
        Triangle(a, c, a + row, outward);
      }
    inGrid = false;
    const auto at = [&](size_t i, size_t j) { return base + std::uint32_t(keptV[j]) * row + std::uint32_t(keptU[i]); };
    for (size_t j = 0; j + 1 < keptV.size(); ++j)
      for (size_t i = 0; i + 1 < keptU.size(); ++i) {
        Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), outward, &shadowIndices);
        Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), outward, &shadowIndices);
      }
  }
  // A flat grid from `origin` spanning u and v, facing `normal`.
  void Grid(const Vec3& origin, const Vec3& u, const Vec3& v, const Vec3& normal, int nu, int nv) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        const float s = float(i) / nu, t = float(j) / nv;
        Add(origin + u * s + v * t, normal, {s, t});
      }
    GridCells(base, std::uint32_t(nu + 1), std::uint32_t(nv + 1), normal, ShadowLines(nu + 1, 0, nu),
              ShadowLines(nv + 1, 0, nv));
  }
  MeshPtr Build(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uvs));
    mesh->SetTriangles(std::move(indices));  // also recalculates the bounds
    if (!shadowIncomplete && !shadowIndices.empty() && shadowIndices.size() < mesh->triangles().size())
      mesh->SetShadowTriangles(std::move(shadowIndices));
    return mesh;
  }
};

void BoxFaces(Builder& b, const Vec3& size, int n) {
  const Vec3 h = size * 0.5f;
  const Vec3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
  b.Grid({h.x, -h.y, -h.z}, Z, Y, {1, 0, 0}, n, n);    // +x
  b.Grid({-h.x, -h.y, h.z}, -Z, Y, {-1, 0, 0}, n, n);  // -x
  b.Grid({-h.x, h.y, -h.z}, X, Z, {0, 1, 0}, n, n);    // +y
  b.Grid({-h.x, -h.y, h.z}, X, -Z, {0, -1, 0}, n, n);  // -y
  b.Grid({h.x, -h.y, h.z}, -X, Y, {0, 0, 1}, n, n);    // +z
  b.Grid({-h.x, -h.y, -h.z}, X, Y, {0, 0, -1}, n, n);  // -z
}

// Each face gets its own counts along its two edges.
void BoxFaces(Builder& b, const Vec3& size, const glm::ivec3& n) {
  const Vec3 h = size * 0.5f;
  const Vec3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
  b.Grid({h.x, -h.y, -h.z}, Z, Y, {1, 0, 0}, n.z, n.y);
  b.Grid({-h.x, -h.y, h.z}, -Z, Y, {-1, 0, 0}, n.z, n.y);
  b.Grid({-h.x, h.y, -h.z}, X, Z, {0, 1, 0}, n.x, n.z);
  b.Grid({-h.x, -h.y, h.z}, X, -Z, {0, -1, 0}, n.x, n.z);
  b.Grid({h.x, -h.y, h.z}, -X, Y, {0, 0, 1}, n.x, n.y);
  b.Grid({-h.x, -h.y, -h.z}, X, Y, {0, 0, -1}, n.x, n.y);
}

}  // namespace

MeshPtr BodyPanel(const Vec3& size, float cell) {
  cell = std::max(cell, 0.005f);
  auto count = [cell](float extent) { return std::clamp(int(std::ceil(std::abs(extent) / cell)), 1, 256); };
  Builder b;
  BoxFaces(b, size, glm::ivec3(count(size.x), count(size.y), count(size.z)));
  return b.Build("BodyPanel");
}

MeshPtr Box(const Vec3& size) {
  Builder b;
  BoxFaces(b, size, 1);
  return b.Build("Box");
}

MeshPtr SubdividedBox(const Vec3& size, int segments) {
  Builder b;
  BoxFaces(b, size, std::clamp(segments, 1, 256));
  return b.Build("SubdividedBox");
}

namespace {

// Grid lines along one edge of a rounded box: `steps` lines in each rounded band (evenly spaced
// in angle once projected onto the rounding), `segments` across the flat middle.
std::vector<float> RoundedAxis(float half, float radius, int segments, int steps) {
  std::vector<float> lines;
  const float flat = half - radius;
  for (int k = 0; k < steps; ++k)  // -half .. -flat
    lines.push_back(-flat - radius * std::tan(kPi / 4 * float(steps - k) / float(steps)));
  for (int i = 0; i <= segments; ++i) lines.push_back(-flat + 2 * flat * float(i) / float(segments));
  for (int k = steps - 1; k >= 0; --k) lines.push_back(-lines[size_t(k)]);
  if (radius <= 0) lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

// One face of the rounded box before rounding: a grid over the axis lines of u and v at `w`
// along the face's normal axis; `bevelLines` lines at each end of an axis are its rounded bands.
void RoundedFace(Builder& b, int normalAxis, float sign, const Vec3& half, const std::vector<float>* axes,
                 int bevelLines) {
  const int ua = (normalAxis + 1) % 3, va = (normalAxis + 2) % 3;
  const std::vector<float>& us = axes[ua];
  const std::vector<float>& vs = axes[va];
  Vec3 n(0);
  n[normalAxis] = sign;
  const auto base = static_cast<std::uint32_t>(b.positions.size());
  for (size_t j = 0; j < vs.size(); ++j)
    for (size_t i = 0; i < us.size(); ++i) {
      Vec3 p(0);
      p[normalAxis] = sign * half[normalAxis];
      p[ua] = us[i];
      p[va] = vs[j];
      b.Add(p, n, {(us[i] / half[ua] + 1) * 0.5f, (vs[j] / half[va] + 1) * 0.5f});
    }
  const auto kept = [bevelLines](const std::vector<float>& lines) {
    const int count = int(lines.size());
    return ShadowLines(count, std::min(bevelLines, count - 1), std::max(count - 1 - bevelLines, 0));
  };
  b.GridCells(base, std::uint32_t(us.size()), std::uint32_t(vs.size()), n, kept(us), kept(vs));
}

}  // namespace

MeshPtr RoundedBox(const Vec3& size, int segments, float radius, int bevelSteps, const Vec3& taper) {
  segments = std::clamp(segments, 1, 128);
  bevelSteps = std::clamp(bevelSteps, 0, 16);
  const Vec3 half = size * 0.5f;
  radius = std::clamp(radius, 0.0f, 0.49f * std::min({size.x, size.y, size.z}));
  if (radius <= 0) bevelSteps = 0;
  const std::vector<float> axes[3] = {RoundedAxis(half.x, radius, segments, bevelSteps),
                                      RoundedAxis(half.y, radius, segments, bevelSteps),
                                      RoundedAxis(half.z, radius, segments, bevelSteps)};
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) RoundedFace(b, axis, sign, half, axes, bevelSteps);
  // Round: every point moves onto the inner box grown by the radius; then narrow the top.
  const Vec3 inner = half - Vec3(radius);
  for (Vec3& p : b.positions) {
    const Vec3 q = glm::clamp(p, -inner, inner);
    const Vec3 d = p - q;
    const float len = glm::length(d);
    if (radius > 0 && len > 1e-6f) p = q + d * (radius / len);
    // 0 up to the top of the lower bevel (the widest ring, so the bounds keep the size), 1 at the top.
    const float t = std::clamp((p.y + half.y - radius) / std::max(size.y - radius, 1e-6f), 0.0f, 1.0f);
    p.x *= 1.0f - taper.x * t;
    p.z *= 1.0f - (p.z > 0 ? taper.y : taper.z) * t;
  }
  // Smooth normals over coincident points: the flat faces stay flat, the bevels turn softly.
  std::map<std::tuple<int, int, int>, Vec3> sums;
  auto key = [](const Vec3& p) {
    return std::make_tuple(int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f)));
  };
  for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
    const Vec3& a = b.positions[b.indices[i]];
    const Vec3 face = glm::cross(b.positions[b.indices[i + 1]] - a, b.positions[b.indices[i + 2]] - a);
    for (int k = 0; k < 3; ++k) sums[key(b.positions[b.indices[i + k]])] += face;
  }
  for (size_t i = 0; i < b.positions.size(); ++i) {
    const Vec3 n = sums[key(b.positions[i])];
    if (glm::length(n) > 1e-12f) b.normals[i] = glm::normalize(n);
  }
  return b.Build("RoundedBox");
}

MeshPtr Cylinder(float radius, float height, int segments) {
  segments = std::clamp(segments, 3, 1024);
  Builder b;
  const float hy = height * 0.5f;
  // Side: a seam column is duplicated so the texture wraps once.
  std::vector<std::uint32_t> bottom, top;
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * i / segments;
    const Vec3 n(std::cos(a), 0, std::sin(a));
    const float u = float(i) / segments;
    bottom.push_back(b.Add(n * radius + Vec3(0, -hy, 0), n, {u, 0}));
    top.push_back(b.Add(n * radius + Vec3(0, hy, 0), n, {u, 1}));
  }
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * (i + 0.5f) / segments;
    const Vec3 out(std::cos(a), 0, std::sin(a));
    b.Triangle(bottom[i], bottom[i + 1], top[i + 1], out);
    b.Triangle(bottom[i], top[i + 1], top[i], out);
  }
  // Caps.
  for (int side = -1; side <= 1; side += 2) {
    const Vec3 n(0, float(side), 0);
    const std::uint32_t centre = b.Add({0, side * hy, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * i / segments;
      const float c = std::cos(a), s = std::sin(a);
      ring.push_back(b.Add({c * radius, side * hy, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}));
    }
    for (int i = 0; i < segments; ++i) b.Triangle(centre, ring[i], ring[i + 1], n);
  }
  return b.Build("Cylinder");
}

MeshPtr Sphere(float radius, int segments, int rings) {
  segments = std::clamp(segments, 3, 1024);
  rings = std::clamp(rings, 2, 1024);
  Builder b;
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j <= rings; ++j) {
    const float polar = kPi * j / rings;  // 0 at the top
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * i / segments;
      const Vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
      b.Add(n * radius, n, {float(i) / segments, 1.0f - float(j) / rings});
    }
  }
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = j * row + i, c = a + 1, d = a + row, e = d + 1;
      const Vec3 out = glm::normalize(b.positions[a] + b.positions[c] + b.positions[d] + b.positions[e]);
      // The rows at the poles collapse to a point; one triangle per quad there.
      if (j != 0) b.Triangle(a, c, e, out);
      if (j != rings - 1) b.Triangle(a, e, d, out);
    }
  return b.Build("Sphere");
}

MeshPtr Plane(const Vec2& size, int segmentsX, int segmentsZ) {
  Builder b;
  b.Grid({-size.x * 0.5f, 0, -size.y * 0.5f}, {size.x, 0, 0}, {0, 0, size.y}, {0, 1, 0},
         std::clamp(segmentsX, 1, 1024), std::clamp(segmentsZ, 1, 1024));
  return b.Build("Plane");
}

MeshPtr Ramp(const Vec3& size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  const Vec3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
  b.Grid({-h.x, -h.y, h.z}, X, -Z, {0, -1, 0}, 1, 1);  // bottom
  b.Grid({h.x, -h.y, h.z}, -X, Y, {0, 0, 1}, 1, 1);    // back
  const Vec3 slopeNormal = glm::normalize(Vec3(0, size.z, -size.y));
  b.Grid({-h.x, -h.y, -h.z}, X, Y + Z, slopeNormal, 1, 1);
  for (int side = -1; side <= 1; side += 2) {
    const Vec3 n(float(side), 0, 0);
    const float x = side * h.x;
    const std::uint32_t p0 = b.Add({x, -h.y, -h.z}, n, {0, 0});
    const std::uint32_t p1 = b.Add({x, -h.y, h.z}, n, {1, 0});
    const std::uint32_t p2 = b.Add({x, h.y, h.z}, n, {1, 1});
    b.Triangle(p0, p1, p2, n);
  }
  return b.Build("Ramp");
}

namespace {

// One surface of an arc band: a strip between two circles (or two heights of one circle) with
// `segments` quads along the sweep; `at(t, side)` gives the point and `normal(t)` its normal.
// u is the side (0 or 1), v the share of the sweep.
template <typename At, typename Normal>
void ArcStrip(Builder& b, int segments, float sweep, At at, Normal normal) {
  const auto base = static_cast<std::uint32_t>(b.positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float v = float(i) / float(segments);
    const float t = sweep * v;
    for (int side = 0; side < 2; ++side)
      b.Add(at(t, side), normal(t), Vec2(float(side), v));
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = base + 2 * i, c = a + 2;
    const Vec3 out = normal(sweep * (i + 0.5f) / float(segments));
    b.Triangle(a, a + 1, c + 1, out);
    b.Triangle(a, c + 1, c, out);
  }
}

}  // namespace

MeshPtr Arc(float inner, float outer, float angle, int segments, float height) {
  segments = std::clamp(segments, 1, 1024);
  inner = std::max(inner, 0.0f);
  outer = std::max(outer, inner + 1e-3f);
  height = std::max(height, 0.0f);
  const float sweep = std::clamp(angle, 0.1f, 360.0f) * kPi / 180.0f;
  const float hy = height * 0.5f;
  auto radial = [](float t) { return Vec3(std::cos(t), 0, std::sin(t)); };
  Builder b;
  const float radii[2] = {inner, outer};
  ArcStrip(b, segments, sweep, [&](float t, int side) { return radial(t) * radii[side] + Vec3(0, hy, 0); },
           [](float) { return Vec3(0, 1, 0); });
  if (height > 0) {
    ArcStrip(b, segments, sweep, [&](float t, int side) { return radial(t) * radii[side] - Vec3(0, hy, 0); },
             [](float) { return Vec3(0, -1, 0); });
    for (int wall = 0; wall < 2; ++wall) {
      const float r = radii[wall], outward = wall == 0 ? -1.0f : 1.0f;
      ArcStrip(b, segments, sweep, [&](float t, int side) { return radial(t) * r + Vec3(0, side ? hy : -hy, 0); },
               [&](float t) { return radial(t) * outward; });
    }
    // The two ends, facing back along the sweep at its start and on along it at its end.
    for (float t : {0.0f, sweep}) {
      const Vec3 along(-std::sin(t), 0, std::cos(t));
      const Vec3 n = t == 0.0f ? -along : along;
      b.Grid(radial(t) * inner - Vec3(0, hy, 0), radial(t) * (outer - inner), Vec3(0, height, 0), n, 1, 1);
    }
  }
  return b.Build("Arc");
}

MeshPtr Quad(const Vec2& size) {
  Builder b;
  b.Grid({-size.x * 0.5f, -size.y * 0.5f, 0}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1}, 1, 1);
  return b.Build("Quad");
}

namespace {

Vec3 ReadVec3(const nlohmann::json& j, const char* key, Vec3 fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number()) return Vec3(it->get<float>());
  if (it->is_array())
    for (int i = 0; i < 3 && i < int(it->size()); ++i)
      if ((*it)[i].is_number()) fallback[i] = (*it)[i].get<float>();
  return fallback;
}
float ReadFloat(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}
int ReadInt(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<int>() : fallback;
}

MeshPtr Generate(const nlohmann::json& j) {
  const std::string kind = j.value("shape", std::string());
  if (kind == "box") return Box(ReadVec3(j, "size", Vec3(1)));
  if (kind == "subdivided_box")
    return SubdividedBox(ReadVec3(j, "size", Vec3(1)), ReadInt(j, "segments", 4));
  if (kind == "rounded_box")
    return RoundedBox(ReadVec3(j, "size", Vec3(1)), ReadInt(j, "segments", 8), ReadFloat(j, "radius", 0.1f),
                      ReadInt(j, "bevel", 2), ReadVec3(j, "taper", Vec3(0)));
  if (kind == "body_panel") return BodyPanel(ReadVec3(j, "size", Vec3(1)), ReadFloat(j, "cell", 0.1f));
  if (kind == "cylinder")
    return Cylinder(ReadFloat(j, "radius", 0.5f), ReadFloat(j, "height", 2.0f), ReadInt(j, "segments", 24));
  if (kind == "sphere")
    return Sphere(ReadFloat(j, "radius", 0.5f), ReadInt(j, "segments", 24), ReadInt(j, "rings", 16));
  if (kind == "plane") {
    const Vec3 s = ReadVec3(j, "size", Vec3(10));
    const Vec3 n = ReadVec3(j, "segments", Vec3(1));
    return Plane({s.x, s.y}, int(n.x), int(n.y));
  }
  if (kind == "ramp") return Ramp(ReadVec3(j, "size", Vec3(1)));
  if (kind == "arc")
    return Arc(ReadFloat(j, "inner", 1.0f), ReadFloat(j, "outer", 2.0f), ReadFloat(j, "angle", 90.0f),
               ReadInt(j, "segments", 16), ReadFloat(j, "height", 0.0f));
  if (kind == "quad") {
    const Vec3 s = ReadVec3(j, "size", Vec3(1));
    return Quad({s.x, s.y});
  }
  return nullptr;
}

}  // namespace

namespace {
// Generated meshes live for the process: templates reuse them constantly. The template loader
// fills the cache from its own thread, hence the lock (held only around the lookups).
struct ShapeCache {
  std::mutex mutex;
  std::map<std::string, MeshPtr> meshes;

  MeshPtr Find(const std::string& key) {
    std::lock_guard lock(mutex);
    auto it = meshes.find(key);
    return it == meshes.end() ? nullptr : it->second;
  }
  // The first mesh stored under a key is the one everybody shares.
  MeshPtr Store(const std::string& key, MeshPtr mesh) {
    std::lock_guard lock(mutex);
    return meshes.emplace(key, std::move(mesh)).first->second;
  }
};
ShapeCache& Cache() {
  static ShapeCache cache;
  return cache;
}

// Null for a description Generate does not know.
MeshPtr GenerateInto(const std::string& key, const nlohmann::json& shape) {
  MeshPtr mesh = Generate(shape);
  if (!mesh) return nullptr;
  mesh->shapeJson = key;
  return Cache().Store(key, std::move(mesh));
}
}  // namespace

MeshPtr FromShape(const nlohmann::json& shape) {
  if (!shape.is_object()) {
    Log::Warning("mesh description is not an object: " + shape.dump());
    return nullptr;
  }
  const std::string key = shape.dump();  // nlohmann sorts object keys, so equal means equal
  if (MeshPtr cached = Cache().Find(key)) return cached;
  MeshPtr mesh = GenerateInto(key, shape);
  if (!mesh) Log::Warning("unknown mesh shape: " + key);
  return mesh;
}

void Prepare(const nlohmann::json& shape) {
  if (!shape.is_object()) return;
  auto kind = shape.find("shape");
  if (kind == shape.end() || !kind->is_string()) return;
  const std::string key = shape.dump();
  if (!Cache().Find(key)) GenerateInto(key, shape);
}

}  // namespace plat::meshgen
