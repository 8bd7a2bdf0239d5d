/*
 * Checks the geometry behind partly filled images: BuildFillTriangles cuts a rectangle and its
 * texture region down to a fraction, along an axis or round the centre, and gives a plain triangle
 * list. Linear fills make an axis-aligned box, so the smallest and largest corner are enough to
 * judge them. Radial fills are judged by area, against a numeric integral, and by whether chosen
 * points are covered. The last test goes through a scene and its draw list, so its numbers are
 * screen pixels instead of local units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_image.h"
#include "ui_fixture.h"

using namespace plat;

namespace {
using UiDraw = plat::test::UiFixture;

const LocalRect kRect{{-50, -25}, {100, 50}};  // 100 wide, 50 tall, centred on the pivot
const UiRect kFullUv{0, 0, 1, 1};

// Starts from a huge value, so an empty list gives 1e9 here and -1e9 in Max, and a comparison with
// real bounds fails.
Vec2 Min(const std::vector<FillVertex>& t) {
  Vec2 m{1e9f, 1e9f};
  for (auto& v : t) m = glm::min(m, v.position);
  return m;
}
Vec2 Max(const std::vector<FillVertex>& t) {
  Vec2 m{-1e9f, -1e9f};
  for (auto& v : t) m = glm::max(m, v.position);
  return m;
}

// Origin 0 fills from the left or bottom edge, origin 1 from the right or top; min and max are in
// the local units of kRect, y up.
struct LinearCase {
  FillMethod method;
  int origin;
  float amount;
  Vec2 min, max;
};

class LinearFill : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearFill, CoversTheFilledPartFromItsOrigin) {
  const LinearCase& c = GetParam();
  std::vector<FillVertex> tris;
  BuildFillTriangles(kRect, kFullUv, c.method, c.origin, c.amount, true, tris);
  ASSERT_EQ(tris.size(), 6u);
  EXPECT_NEAR(Min(tris).x, c.min.x, 1e-4f);
  EXPECT_NEAR(Min(tris).y, c.min.y, 1e-4f);
  EXPECT_NEAR(Max(tris).x, c.max.x, 1e-4f);
  EXPECT_NEAR(Max(tris).y, c.max.y, 1e-4f);
}

// A quarter of 100 is 25, so x runs from -50 to -25 or, from the other side, 25 to 50. Vertical
// 0.2 from the top keeps 10 of the 50 units: y 15 to 25.
INSTANTIATE_TEST_SUITE_P(
    Methods, LinearFill,
    ::testing::Values(LinearCase{FillMethod::Horizontal, 0, 0.25f, {-50, -25}, {-25, 25}},
                      LinearCase{FillMethod::Horizontal, 1, 0.25f, {25, -25}, {50, 25}},
                      LinearCase{FillMethod::Vertical, 0, 0.5f, {-50, -25}, {50, 0}},
                      LinearCase{FillMethod::Vertical, 1, 0.2f, {-50, 15}, {50, 25}},
                      LinearCase{FillMethod::Horizontal, 0, 7.0f, {-50, -25}, {50, 25}}));  // clamped

TEST(LinearFill, TextureCoordinatesFollowThePartShown) {
  std::vector<FillVertex> tris;
  // The region starts at u 0.5 and is 0.5 wide, so half of it ends at 0.5 + 0.5 * 0.5 = 0.75.
  BuildFillTriangles(kRect, {0.5f, 0, 0.5f, 1}, FillMethod::Horizontal, 0, 0.5f, true, tris);
  float maxU = 0;
  for (auto& v : tris) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.75f, 1e-5f);  // half of the sprite's region
}

TEST(LinearFill, NothingAtZero) {
  std::vector<FillVertex> tris;
  BuildFillTriangles(kRect, kFullUv, FillMethod::Vertical, 0, 0, true, tris);
  BuildFillTriangles(kRect, kFullUv, FillMethod::Radial360, 0, -1, true, tris);
  EXPECT_TRUE(tris.empty());
}

// Radial fill: the covered area of a rectangle is not proportional to the angle, so compare
// with the area of the sector clipped to the rectangle, integrated numerically.
float SectorArea(const LocalRect& r, float startRad, float sweepRad, float sign) {
  // Midpoint rule over thin wedges. Only r.size is used, so the rectangle must be centred on the
  // point the sector turns about.
  const int n = 20000;
  float area = 0;
  Vec2 half = r.size * 0.5f;
  for (int i = 0; i < n; ++i) {
    float a = startRad + sign * sweepRad * (i + 0.5f) / n;
    Vec2 d{std::cos(a), std::sin(a)};
    // Distance along the ray to the nearer pair of sides; a ray parallel to a pair never meets it,
    // and the guard avoids dividing by almost zero.
    float t = std::min(std::abs(d.x) > 1e-7f ? half.x / std::abs(d.x) : 1e9f,
                       std::abs(d.y) > 1e-7f ? half.y / std::abs(d.y) : 1e9f);
    area += 0.5f * t * t * sweepRad / n;
  }
  return area;
}

TEST(RadialFill, AreaMatchesTheClippedSector) {
  const float pi = 3.14159265f;
  for (float amount : {0.1f, 0.3f, 0.5f, 0.8f}) {
    std::vector<FillVertex> tris;
    BuildFillTriangles(kRect, kFullUv, FillMethod::Radial360, 2, amount, true, tris);
    EXPECT_NEAR(TrianglesArea(tris), SectorArea(kRect, pi / 2, amount * 2 * pi, -1), 2.0f) << amount;
  }
}

TEST(RadialFill, ClockwiseFromTheTopFillsTheRightSideFirst) {
  std::vector<FillVertex> tris;
  BuildFillTriangles(kRect, kFullUv, FillMethod::Radial360, 2, 0.25f, true, tris);
  // A quarter turn clockwise from straight up covers the upper right quarter exactly.
  EXPECT_NEAR(TrianglesArea(tris), 50 * 25, 1e-2f);
  EXPECT_NEAR(Min(tris).x, 0, 1e-4f);
  EXPECT_NEAR(Min(tris).y, 0, 1e-4f);

  tris.clear();
  BuildFillTriangles(kRect, kFullUv, FillMethod::Radial360, 2, 0.25f, false, tris);
  EXPECT_NEAR(Max(tris).x, 0, 1e-4f);  // counter-clockwise: the upper left quarter
  EXPECT_NEAR(Min(tris).y, 0, 1e-4f);
}

TEST(RadialFill, OriginsStartAtTheirSide) {
  struct Case {
    int origin;
    Vec2 expectInside;  // a point just past the start, in the clockwise direction
  };
  // A fill of 0.1 sweeps 36 degrees. From the bottom, clockwise leads left, and (-10, -20) lies
  // about 27 degrees past the start; from the right it leads down, from the left up.
  for (Case c : {Case{0, {-10, -20}}, Case{1, {40, -5}}, Case{3, {-40, 5}}}) {
    std::vector<FillVertex> tris;
    BuildFillTriangles(kRect, kFullUv, FillMethod::Radial360, c.origin, 0.1f, true, tris);
    bool inside = false;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      Vec2 a = tris[i].position, b = tris[i + 1].position, d = tris[i + 2].position, p = c.expectInside;
      auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
      float s1 = cross(b - a, p - a), s2 = cross(d - b, p - b), s3 = cross(a - d, p - d);
      // Equal signs on all three sides mean inside; both signs are accepted so the winding does
      // not matter, and a point on an edge counts.
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) inside = true;
    }
    EXPECT_TRUE(inside) << "origin " << c.origin;
  }
}

TEST_F(UiDraw, FilledImageDrawsOnlyItsFilledPart) {
  UiImage* bar = AddImage("Bar", nullptr, {200, 20});
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  UiDrawList list;
  UiSystem::BuildDrawList(engine.scene(), list);
  float maxX = 0;
  for (auto& v : list.vertices) maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR(maxX, 540, 1e-3f);  // the left half of a centred bar ends at the screen centre
  // An amount above 1 is stored as 1, not just drawn as if it were.
  bar->SetFillAmount(2);
  EXPECT_EQ(bar->fillAmount(), 1);
}

}  // namespace
