#include "platform/render/mesh_generators.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"

namespace plat::meshgen {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }
  // Adds triangle a, b, c wound so that its face normal agrees with `outward`.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // A flat grid from `origin` spanning u and v, facing `normal`.
  void Grid(const Vec3& origin, const Vec3& u, const Vec3& v, const Vec3& normal, int nu, int nv) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        const float s = float(i) / nu, t = float(j) / nv;
        Add(origin + u * s + v * t, normal, {s, t});
      }
    const auto row = static_cast<std::uint32_t>(nu + 1);
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        const std::uint32_t a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
        Triangle(a, b, c, normal);
        Triangle(a, c, d, normal);
      }
  }
  MeshPtr Build(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uvs));
    mesh->SetTriangles(std::move(indices));  // also recalculates the bounds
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

}  // namespace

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
  if (kind == "quad") {
    const Vec3 s = ReadVec3(j, "size", Vec3(1));
    return Quad({s.x, s.y});
  }
  return nullptr;
}

}  // namespace

MeshPtr FromShape(const nlohmann::json& shape) {
  if (!shape.is_object()) {
    Log::Warning("mesh description is not an object: " + shape.dump());
    return nullptr;
  }
  // The cache keeps generated meshes alive for the process: templates reuse them constantly.
  static std::map<std::string, MeshPtr> cache;
  const std::string key = shape.dump();  // nlohmann sorts object keys, so equal means equal
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  MeshPtr mesh = Generate(shape);
  if (!mesh) {
    Log::Warning("unknown mesh shape: " + key);
    return nullptr;
  }
  mesh->shapeJson = key;
  cache.emplace(key, mesh);
  return mesh;
}

}  // namespace plat::meshgen
