/*
 * Checks how a waypoint circuit turns a list of points into a route measured by distance, using
 * small layouts whose answers can be worked out by hand. Tests build a circuit on a scene object,
 * give it points directly, from child objects or from JSON, then query length, position, direction
 * or nearest point. Points are stored relative to the object, while queries take and return world
 * units, so several tests change the transform between queries. Open routes clamp distances at
 * their ends and closed ones wrap them.
 */
#include "platform/services/waypoint_circuit.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/math/rotation.h"

namespace plat {
namespace {

// The tolerance is absolute and applies to each component separately. Failures are reported at
// these lines, so callers that loop over cases add a SCOPED_TRACE to show which case failed.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// googletest builds a new fixture for each test, so every test starts with its own engine and
// scene.
class CircuitFixture : public ::testing::Test {
 protected:
  WaypointCircuit* Make(std::vector<Vec3> points, bool closed) {
    GameObject* o = engine.scene().CreateObject("Circuit");
    auto* c = o->AddComponent<WaypointCircuit>();
    c->closed = closed;
    c->SetPoints(std::move(points));
    return c;
  }
  // Corner i lies 10 * i along the route: the sides run +x, +z, -x, and the closing side,
  // distances 30 to 40, runs -z.
  std::vector<Vec3> Square() { return {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}; }
  Engine engine;
};

TEST_F(CircuitFixture, StraightOpenRouteClampsAtItsEnds) {
  WaypointCircuit* c = Make({{0, 0, 0}, {0, 0, 100}}, false);
  EXPECT_FLOAT_EQ(c->Length(), 100);
  struct Case {
    float distance;
    Vec3 position;
  };
  for (const Case& k : {Case{25, {0, 0, 25}}, Case{0, {0, 0, 0}}, Case{-5, {0, 0, 0}}, Case{100, {0, 0, 100}},
                        Case{150, {0, 0, 100}}}) {
    SCOPED_TRACE(k.distance);
    const RoutePoint p = c->GetRoutePoint(k.distance);
    ExpectVec(p.position, k.position);
    ExpectVec(p.direction, {0, 0, 1});  // also at the far end, where it looks back to get it
  }
}

TEST_F(CircuitFixture, ClosedSquareWrapsDistances) {
  WaypointCircuit* c = Make(Square(), true);
  EXPECT_FLOAT_EQ(c->Length(), 40);
  struct Case {
    float distance;
    Vec3 position;
    Vec3 direction;
  };
  // Distances beyond one lap of 40 reduce to it: 45 gives 5, -5 gives 35 and 135 gives 15. At 80,
  // exactly on a corner, the direction is that of the side that starts there.
  const Case cases[] = {
      {5, {5, 0, 0}, {1, 0, 0}},     {15, {10, 0, 5}, {0, 0, 1}},  {25, {5, 0, 10}, {-1, 0, 0}},
      {35, {0, 0, 5}, {0, 0, -1}},   {45, {5, 0, 0}, {1, 0, 0}},   {-5, {0, 0, 5}, {0, 0, -1}},
      {80, {0, 0, 0}, {1, 0, 0}},    {120 + 15, {10, 0, 5}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    const RoutePoint p = c->GetRoutePoint(k.distance);
    ExpectVec(p.position, k.position);
    ExpectVec(p.direction, k.direction);
  }
  EXPECT_FLOAT_EQ(c->Wrap(-5), 35);
  EXPECT_FLOAT_EQ(c->DistanceOfPoint(2), 20);
}

TEST_F(CircuitFixture, OpenSquareHasNoClosingSide) {
  WaypointCircuit* c = Make(Square(), false);
  EXPECT_FLOAT_EQ(c->Length(), 30);
  // 35 is past the open length of 30, so it clamps to the last point and keeps the direction of
  // the last side.
  ExpectVec(c->GetRoutePosition(35), {0, 0, 10});
  ExpectVec(c->GetRoutePoint(35).direction, {-1, 0, 0});
}

// Points are local: moving, turning and scaling the object carries the route along.
TEST_F(CircuitFixture, RouteFollowsItsObjectsTransform) {
  WaypointCircuit* c = Make({{0, 0, 0}, {0, 0, 100}}, false);
  EXPECT_FLOAT_EQ(c->Length(), 100);
  c->transform().SetLocalScale({1.25f, 1.25f, 1.25f});
  EXPECT_FLOAT_EQ(c->Length(), 125);
  // Distance is in world units: 50 along the scaled route is local z 40, and 40 x 1.25 = 50.
  ExpectVec(c->GetRoutePosition(50), {0, 0, 50});
  ExpectVec(c->WorldPoint(1), {0, 0, 125});
  c->transform().SetPosition({5, 1, 0});
  c->transform().SetRotation(math::FromEuler(0, 90, 0));  // z turns onto x
  const RoutePoint p = c->GetRoutePoint(50);
  ExpectVec(p.position, {55, 1, 0});
  ExpectVec(p.direction, {1, 0, 0});
  EXPECT_FLOAT_EQ(c->Length(), 125);
  // A scaled parent scales it too.
  GameObject* parent = engine.scene().CreateObject("Level");
  parent->transform().SetLocalScale({2, 2, 2});
  // With false the local scale stays 1.25, so the length is 100 x 1.25 x 2 = 250; keeping the
  // world transform would have left it at 125.
  c->transform().SetParent(&parent->transform(), false);
  EXPECT_FLOAT_EQ(c->Length(), 250);
}

TEST_F(CircuitFixture, SetupTakesTheChildrenInSiblingOrder) {
  GameObject* o = engine.scene().CreateObject("Route");
  o->transform().SetPosition({0, 0, 10});
  auto* c = o->AddComponent<WaypointCircuit>();
  GameObject* a = engine.scene().CreateObject("A", o);
  GameObject* b = engine.scene().CreateObject("B", o);
  GameObject* d = engine.scene().CreateObject("C", o);
  // These are world positions. Less the route's own z of 10 they become 0, 10 and 40, which gives
  // the length of 40.
  a->transform().SetPosition({0, 0, 10});
  b->transform().SetPosition({0, 0, 20});
  d->transform().SetPosition({0, 0, 50});
  c->Setup();
  ASSERT_EQ(c->pointCount(), 3);
  EXPECT_FLOAT_EQ(c->Length(), 40);
  ExpectVec(c->points[1], {0, 0, 10});  // stored relative to the route's object
  // Reordering the children and setting up again reorders the route.
  d->transform().SetSiblingIndex(0);
  c->Setup();
  // The order is now C, A, B: 50 back to 10 is 40, then 10 to 20 adds 10.
  EXPECT_FLOAT_EQ(c->Length(), 40 + 10);
  ExpectVec(c->GetRoutePosition(0), {0, 0, 50});
  // The points are a snapshot: moving a child later does not move the route.
  a->transform().SetPosition({0, 0, 1000});
  EXPECT_FLOAT_EQ(c->Length(), 50);
}

TEST_F(CircuitFixture, SmoothRoutePassesThroughThePointsAndRoundsCorners) {
  WaypointCircuit* c = Make(Square(), true);
  c->smoothRoute = true;
  for (int i = 0; i < 4; ++i) ExpectVec(c->GetRoutePosition(c->DistanceOfPoint(i)), Square()[size_t(i)], 1e-3f);
  // Half-way along a side the curve bulges outwards (the points are the square's corners).
  const Vec3 mid = c->GetRoutePosition(5);
  EXPECT_NEAR(mid.x, 5, 1e-3f);
  // The straight side has z = 0 and the square lies at positive z, so a negative z is outside it.
  EXPECT_LT(mid.z, -0.5f);
  // Open ends are reached straight.
  c->closed = false;
  ExpectVec(c->GetRoutePosition(0), {0, 0, 0}, 1e-3f);
  ExpectVec(c->GetRoutePosition(30), {0, 0, 10}, 1e-3f);
}

TEST_F(CircuitFixture, NearestPointOnTheRoute) {
  WaypointCircuit* straight = Make({{0, 0, 0}, {0, 0, 100}}, false);
  RouteNearest n = straight->Nearest({3, 0, 50});
  EXPECT_FLOAT_EQ(n.distance, 50);
  EXPECT_FLOAT_EQ(n.offset, 3);
  ExpectVec(n.position, {0, 0, 50});
  EXPECT_FLOAT_EQ(straight->NearestDistance({0, 0, -20}), 0);
  EXPECT_FLOAT_EQ(straight->NearestDistance({0, 0, 180}), 100);

  WaypointCircuit* square = Make(Square(), true);
  EXPECT_FLOAT_EQ(square->NearestDistance({11, 0, 5}), 15);
  // The closing side starts at distance 30 with z = 10 and runs down to z = 0, so z = 2 is 8 along
  // it.
  EXPECT_FLOAT_EQ(square->NearestDistance({-1, 0, 2}), 38);  // on the closing side
}

TEST_F(CircuitFixture, TooFewPointsGiveAnEmptyRouteAndAWarning) {
  // The log outlives a single test, so older entries must go first or they would satisfy the check
  // below.
  Log::ClearEntries();
  WaypointCircuit* one = Make({{1, 2, 3}}, true);
  EXPECT_FALSE(Log::Entries().empty());
  EXPECT_FLOAT_EQ(one->Length(), 0);
  ExpectVec(one->GetRoutePosition(10), {1, 2, 3});
  WaypointCircuit* none = Make({}, false);
  none->transform().SetPosition({4, 0, 0});
  // With no points the route falls back to the object's own position, and Nearest measures its
  // offset from there.
  ExpectVec(none->GetRoutePosition(10), {4, 0, 0});
  EXPECT_FLOAT_EQ(none->Nearest({4, 0, 3}).offset, 3);
  EXPECT_FLOAT_EQ(none->Wrap(std::nanf("")), 0);
}

TEST_F(CircuitFixture, LoadsFromTemplateFields) {
  GameObject* o = engine.scene().CreateObject("Data");
  auto* c = o->AddComponent<WaypointCircuit>();
  FieldContext ctx;
  // pointsFromChildren is false so that Setup keeps the loaded points, as this object has no
  // children. A length of 40 also proves that closed was read, since the open square measures 30.
  LoadFields(*c, Json::parse(R"({"closed": true, "pointsFromChildren": false,
                                 "points": [[0,0,0],[10,0,0],[10,0,10],[0,0,10]]})"),
             ctx);
  c->Setup();
  EXPECT_FLOAT_EQ(c->Length(), 40);
}

}  // namespace
}  // namespace plat
