#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_generators.h"

using namespace plat;

namespace {

struct ShapeCase {
  const char* name;
  MeshPtr (*make)();
  int vertices;
  int triangles;
  Vec3 size;
  Vec3 inside{0};  // a point inside the solid that every face looks away from
};

// Every triangle's face normal must point away from the solid's centre, and the stored vertex
// normals must agree with the face they belong to.
void ExpectOutward(const Mesh& m, const char* name, Vec3 centre, const std::vector<std::uint32_t>* triangles = nullptr) {
  const auto& v = m.vertices();
  const auto& n = m.normals();
  const auto& t = triangles ? *triangles : m.triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    const Vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 0.0f) << name << " degenerate triangle " << i / 3;
    const Vec3 mid = (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << name << " triangle " << i / 3 << " faces inwards";
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(glm::dot(n[t[i + k]], face), 0.0f) << name << " normal disagrees with face " << i / 3;
  }
}

float Area(const Mesh& m, const std::vector<std::uint32_t>& t) {
  float area = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    area += 0.5f * glm::length(glm::cross(m.vertices()[t[i + 1]] - m.vertices()[t[i]], m.vertices()[t[i + 2]] - m.vertices()[t[i]]));
  return area;
}

}  // namespace

TEST(MeshGenerators, CountsBoundsAndOutwardFaces) {
  const ShapeCase cases[] = {
      {"box", [] { return meshgen::Box({2, 1, 4}); }, 24, 12, {2, 1, 4}},
      {"subdivided box 3", [] { return meshgen::SubdividedBox({1, 1, 1}, 3); }, 6 * 16, 6 * 18, {1, 1, 1}},
      {"cylinder 12", [] { return meshgen::Cylinder(0.5f, 2, 12); }, 2 * 13 + 2 * 14, 4 * 12, {1, 2, 1}},
      {"sphere 8x6", [] { return meshgen::Sphere(1, 8, 6); }, 9 * 7, 8 * (2 * 6 - 2), {2, 2, 2}},
      {"ramp", [] { return meshgen::Ramp({2, 1, 3}); }, 18, 8, {2, 1, 3}, {0, -0.25f, 0.75f}},
      // 4 flat segments plus 2 bevel lines at each end: 9 lines per axis.
      {"rounded box", [] { return meshgen::RoundedBox({2, 1, 4}, 4, 0.2f, 2); }, 6 * 81, 6 * 128, {2, 1, 4}},
      {"rounded tapered box", [] { return meshgen::RoundedBox({2, 1, 4}, 4, 0.2f, 2, {0.2f, 0.4f, 0.1f}); },
       6 * 81, 6 * 128, {2, 1, 4}},
      {"rounded box without radius", [] { return meshgen::RoundedBox({1, 1, 1}, 3, 0.0f, 2); }, 6 * 16, 6 * 18,
       {1, 1, 1}},
  };
  for (const ShapeCase& c : cases) {
    MeshPtr m = c.make();
    EXPECT_EQ(m->vertexCount(), c.vertices) << c.name;
    EXPECT_EQ(m->triangleCount(), c.triangles) << c.name;
    EXPECT_NEAR(m->bounds().size().x, c.size.x, 1e-4f) << c.name;
    EXPECT_NEAR(m->bounds().size().y, c.size.y, 1e-4f) << c.name;
    EXPECT_NEAR(m->bounds().size().z, c.size.z, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-4f) << c.name;
    EXPECT_EQ(m->normals().size(), m->vertices().size()) << c.name;
    EXPECT_EQ(m->uv().size(), m->vertices().size()) << c.name;
    ExpectOutward(*m, c.name, c.inside);
  }
}

TEST(MeshGenerators, RoundedBoxBevelsItsEdgesAndNarrowsItsTop) {
  // Without taper every point lies on the inner box grown by the radius.
  const Vec3 inner(0.8f, 0.3f, 1.8f);
  MeshPtr round = meshgen::RoundedBox({2, 1, 4}, 4, 0.2f, 3);
  for (const Vec3& p : round->vertices())
    ASSERT_NEAR(glm::length(glm::max(glm::abs(p) - inner, Vec3(0))), 0.2f, 1e-4f) << p.x << " " << p.y << " " << p.z;
  MeshPtr m = meshgen::RoundedBox({2, 1, 4}, 4, 0.2f, 2, {0.25f, 0.5f, 0.0f});
  float topHalfX = 0, topFrontZ = 0, topBackZ = 0;
  for (const Vec3& p : m->vertices()) {
    if (p.y > 0.5f - 1e-4f) {
      topHalfX = std::max(topHalfX, std::abs(p.x));
      topFrontZ = std::max(topFrontZ, p.z);
      topBackZ = std::min(topBackZ, p.z);
    }
  }
  // The flat top spans the inner box, narrowed by the taper.
  EXPECT_NEAR(topHalfX, 0.8f * 0.75f, 1e-3f);
  EXPECT_NEAR(topFrontZ, 1.8f * 0.5f, 1e-3f);
  EXPECT_NEAR(topBackZ, -1.8f, 1e-3f);
  for (const Vec3& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(MeshGenerators, PlaneFacesUp) {
  MeshPtr m = meshgen::Plane({4, 6}, 2, 3);
  EXPECT_EQ(m->vertexCount(), 3 * 4);
  EXPECT_EQ(m->triangleCount(), 2 * 2 * 3);
  EXPECT_NEAR(m->bounds().size().x, 4, 1e-5f);
  EXPECT_NEAR(m->bounds().size().z, 6, 1e-5f);
  const auto& v = m->vertices();
  const auto& t = m->triangles();
  for (size_t i = 0; i < t.size(); i += 3)
    EXPECT_GT(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f);
}

TEST(MeshGenerators, ArcLiesBetweenItsRadiiWithTheLaneTextureAcross) {
  const float inner = 6, outer = 12, quarter = 3.14159265f / 2;
  MeshPtr flat = meshgen::Arc(inner, outer, 90, 8);
  EXPECT_EQ(flat->vertexCount(), 2 * 9);
  EXPECT_EQ(flat->triangleCount(), 2 * 8);
  // A quarter from +x to +z: the bounds are the quarter ring's square.
  EXPECT_NEAR(flat->bounds().min().x, 0, 1e-4f);
  EXPECT_NEAR(flat->bounds().max().x, outer, 1e-4f);
  EXPECT_NEAR(flat->bounds().min().z, 0, 1e-4f);
  EXPECT_NEAR(flat->bounds().max().z, outer, 1e-4f);
  const auto& v = flat->vertices();
  const auto& uv = flat->uv();
  for (size_t i = 0; i < v.size(); ++i) {
    const float r = std::hypot(v[i].x, v[i].z);
    EXPECT_NEAR(v[i].y, 0, 1e-6f);
    EXPECT_NEAR(uv[i].x, (r - inner) / (outer - inner), 1e-4f) << "u runs across the road";
    EXPECT_NEAR(uv[i].y, std::atan2(v[i].z, v[i].x) / quarter, 1e-4f) << "v runs along the sweep";
  }
  const auto& t = flat->triangles();
  for (size_t i = 0; i < t.size(); i += 3)
    EXPECT_GT(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f) << "triangle " << i / 3;
}

TEST(MeshGenerators, SolidArcIsAClosedBandFacingOut) {
  const float inner = 6, outer = 6.5f, height = 0.1f, sweep = 3.14159265f / 2;
  MeshPtr kerb = meshgen::Arc(inner, outer, 90, 6, 0.1f);
  EXPECT_NEAR(kerb->bounds().size().y, height, 1e-5f);
  EXPECT_NEAR(kerb->bounds().center.y, 0, 1e-5f);
  // Every face looks away from the band's core: the point of the middle circle at its angle,
  // kept a little inside the sweep so the end faces have a core behind them.
  const auto& v = kerb->vertices();
  const auto& n = kerb->normals();
  const auto& t = kerb->triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    const Vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    const Vec3 mid = (a + b + c) / 3.0f;
    const float angle = std::clamp(std::atan2(mid.z, mid.x), 0.05f, sweep - 0.05f);
    const Vec3 core = Vec3(std::cos(angle), 0, std::sin(angle)) * ((inner + outer) / 2);
    EXPECT_GT(glm::dot(face, mid - core), 0.0f) << "triangle " << i / 3 << " faces inwards";
    for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(n[t[i + k]], face), 0.0f) << "normal of triangle " << i / 3;
  }
}

TEST(MeshGenerators, ShapesFromTemplatesAreSharedAndUnknownOnesRefused) {
  const Json box = Json::parse(R"({"shape": "box", "size": [1, 2, 3]})");
  const Json sameBox = Json::parse(R"({"size": [1, 2, 3], "shape": "box"})");
  MeshPtr a = meshgen::FromShape(box);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, meshgen::FromShape(sameBox));  // equal descriptions batch together
  EXPECT_NEAR(a->bounds().size().z, 3, 1e-5f);
  EXPECT_NE(a, meshgen::FromShape(Json::parse(R"({"shape": "box", "size": [1, 2, 4]})")));
  MeshPtr cyl = meshgen::FromShape(Json::parse(R"({"shape": "cylinder", "radius": 0.4, "height": 0.3, "segments": 10})"));
  ASSERT_TRUE(cyl);
  EXPECT_EQ(cyl->triangleCount(), 40);

  Log::ClearEntries();
  MeshPtr arc = meshgen::FromShape(Json::parse(R"({"shape": "arc", "inner": 2, "outer": 3, "angle": 45, "segments": 5})"));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->triangleCount(), 2 * 5);
  EXPECT_EQ(meshgen::FromShape(Json::parse(R"({"shape": "teapot"})")), nullptr);
  EXPECT_EQ(meshgen::FromShape(Json(3)), nullptr);
  ASSERT_EQ(Log::Entries().size(), 2u);
  EXPECT_NE(Log::Entries()[0].message.find("teapot"), std::string::npos);
}

TEST(Mesh, RecalculatedNormalsFollowMovedVertices) {
  MeshPtr m = meshgen::Plane({2, 2}, 1, 1);
  // Turn the plane a quarter about z: its up side now faces -x.
  std::vector<Vec3> v = m->vertices();
  for (Vec3& p : v) p = Vec3(-p.y, p.x, p.z);
  m->SetVertices(v);
  m->RecalculateNormals();
  for (const Vec3& n : m->normals()) {
    EXPECT_NEAR(n.x, -1.0f, 1e-5f);
    EXPECT_NEAR(n.y, 0.0f, 1e-5f);
  }
  // Bounds keep the old box until asked.
  EXPECT_NEAR(m->bounds().size().y, 0.0f, 1e-5f);
  m->RecalculateBounds();
  EXPECT_NEAR(m->bounds().size().y, 2.0f, 1e-5f);
  EXPECT_NEAR(m->bounds().size().x, 0.0f, 1e-5f);
}

TEST(Mesh, SmoothNormalsAverageSharedVertices) {
  // Two triangles sharing an edge at a right angle (a roof): the shared vertices get the mean.
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, -1, 0}, {-1, -1, 0}});
  m.SetTriangles({0, 1, 2, 0, 3, 1});
  m.RecalculateNormals();
  const Vec3 shared = m.normals()[0];
  EXPECT_NEAR(shared.x, 0.0f, 1e-5f);
  EXPECT_NEAR(shared.y, 1.0f, 1e-5f);
  EXPECT_NEAR(m.normals()[2].x, std::sqrt(0.5f), 1e-5f);
}

TEST(Mesh, ChangesBumpTheVersionAndCopiesAreIndependent) {
  MeshPtr m = meshgen::Box();
  const auto v0 = m->version();
  m->EditVertices()[0] += Vec3(0, 1, 0);
  EXPECT_GT(m->version(), v0);
  MeshPtr copy = m->Clone();
  EXPECT_NE(copy->id(), m->id());
  copy->EditVertices()[0] = Vec3(9);
  EXPECT_NE(m->vertices()[0], Vec3(9));
  EXPECT_EQ(copy->triangles(), m->triangles());
}

TEST(Mesh, TrianglesPastTheVertexCountAreDropped) {
  Log::ClearEntries();
  Mesh m("bad");
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
  EXPECT_EQ(m.triangleCount(), 1);
  EXPECT_GE(Log::Entries().size(), 2u);  // the stray index and the incomplete triangle
  // Shrinking the vertices under old indices must not read out of range.
  m.SetVertices({{0, 0, 0}});
  m.RecalculateNormals();
  EXPECT_EQ(m.normals().size(), 1u);
}

// The shadow map draws a dense shape's coarse triangles: they must wrap the same solid (the same
// surface, facing out, since the shadow pass culls faces turned away) over the same vertices,
// with far fewer triangles. Shapes with nothing to spare keep casting with their own.
TEST(MeshGenerators, ShadowTrianglesWrapTheSameSolidWithFewerCells) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    int shadowTriangles;  // 0: none, the mesh casts with its own
  };
  const Case cases[] = {
      // 10 flat segments become 3 cells (4, 4 and 2 wide), the 2 bevel lines at each end stay:
      // 15 lines per axis become 8.
      {"car body", meshgen::RoundedBox({1.671f, 0.5952f, 4.171f}, 10, 0.08f, 2), 6 * 7 * 7 * 2},
      {"rounded box without radius", meshgen::RoundedBox({1, 1, 1}, 9, 0.0f, 2), 6 * 3 * 3 * 2},
      // A door: 15 x 13 cells on its big sides, one across its thickness.
      {"body panel", meshgen::BodyPanel({1.4371f, 0.04f, 1.2513f}, 0.1f), 2 * (3 * 3 + 3 * 1 + 3 * 1) * 2},
      {"subdivided box 3", meshgen::SubdividedBox({1, 1, 1}, 3), 0},
      {"cylinder", meshgen::Cylinder(0.5f, 2, 12), 0},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    const auto& shadow = m.shadowTriangles();
    EXPECT_EQ(int(shadow.size() / 3), c.shadowTriangles) << c.name;
    if (shadow.empty()) continue;
    EXPECT_LT(shadow.size() * 2, m.triangles().size()) << c.name;
    for (std::uint32_t i : shadow) ASSERT_LT(i, std::uint32_t(m.vertexCount())) << c.name;
    ExpectOutward(m, c.name, Vec3(0), &shadow);
    EXPECT_NEAR(Area(m, shadow), Area(m, m.triangles()), Area(m, m.triangles()) * 1e-3f) << c.name;
  }
}

TEST(Mesh, ShadowTrianglesGoWithTheTrianglesTheyWereMadeFor) {
  Log::ClearEntries();
  MeshPtr box = meshgen::RoundedBox({1, 1, 1}, 9, 0.1f, 2);
  ASSERT_FALSE(box->shadowTriangles().empty());
  EXPECT_EQ(box->Clone()->shadowTriangles(), box->shadowTriangles());
  // Dents move vertices and keep them.
  box->EditVertices()[0] += Vec3(0, -0.1f, 0);
  EXPECT_FALSE(box->shadowTriangles().empty());
  // New triangles are a new shape.
  MeshPtr retriangulated = box->Clone();
  retriangulated->SetTriangles(std::vector<std::uint32_t>(box->triangles()));
  EXPECT_TRUE(retriangulated->shadowTriangles().empty());
  // Fewer vertices than they use, or a set that reaches past the vertices: none, never out of range.
  MeshPtr shrunk = box->Clone();
  shrunk->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(shrunk->shadowTriangles().empty());
  shrunk->SetShadowTriangles({0, 1, 2, 0, 2, 3});
  EXPECT_TRUE(shrunk->shadowTriangles().empty());
  EXPECT_FALSE(Log::Entries().empty());
  shrunk->SetShadowTriangles({0, 1, 2});
  EXPECT_EQ(shrunk->shadowTriangles().size(), 3u);
}
