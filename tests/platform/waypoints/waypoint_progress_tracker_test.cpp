#include "platform/services/waypoint_progress_tracker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"

namespace plat {
namespace {

constexpr float kDt = 1.0f / 120;

// A car that the test moves by hand along a path, and its tracker on a circuit.
class TrackerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }

  void Build(std::vector<Vec3> points, bool closed) {
    GameObject* route = engine.scene().CreateObject("Route");
    circuit = route->AddComponent<WaypointCircuit>();
    circuit->closed = closed;
    circuit->SetPoints(std::move(points));
    car = engine.scene().CreateObject("Car");
    tracker = car->AddComponent<WaypointProgressTracker>();
    tracker->SetCircuit(circuit);
  }
  // Moves the car along the circuit's own route at a steady speed, one frame at a time.
  void DriveAlongRoute(float speed, float seconds, float lateral = 0) {
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) {
      travelled += speed * kDt;
      const RoutePoint p = circuit->GetRoutePoint(travelled);
      car->transform().SetPosition(p.position + glm::cross(axis::Up, p.direction) * lateral);
      engine.Frame(kDt);
    }
  }
  void Wait(float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) engine.Frame(kDt);
  }

  Engine engine;
  WaypointCircuit* circuit = nullptr;
  GameObject* car = nullptr;
  WaypointProgressTracker* tracker = nullptr;
  float travelled = 0;
};

TEST_F(TrackerFixture, ProgressAndSpeedFollowACarOnAStraight) {
  Build({{0, 0, 0}, {0, 0, 500}}, false);
  DriveAlongRoute(10, 5);
  // Progress trails the car by about two frames of travel and speed settles at 10.
  EXPECT_NEAR(tracker->progressDistance(), 50, 0.5f);
  EXPECT_LE(tracker->progressDistance(), 50);
  EXPECT_NEAR(tracker->speed(), 10, 0.1f);
  // The marker: 5 + 0.1 x speed ahead of the progress point, facing along the road.
  Transform* target = tracker->targetTransform();
  ASSERT_TRUE(target);
  EXPECT_NEAR(target->position().z, tracker->progressDistance() + 5 + 0.1f * tracker->speed(), 1e-3f);
  EXPECT_NEAR(glm::dot(target->forward(), Vec3(0, 0, 1)), 1, 1e-4f);
  // Faster driving: speed follows within a second.
  DriveAlongRoute(20, 1.5f);
  EXPECT_NEAR(tracker->speed(), 20, 0.1f);
  EXPECT_NEAR(tracker->progressDistance(), 80, 0.5f);
}

TEST_F(TrackerFixture, StandingStillAndBackingUpNeverLoseProgress) {
  Build({{0, 0, 0}, {0, 0, 500}}, false);
  DriveAlongRoute(10, 2);
  const float reached = tracker->progressDistance();
  Wait(2);
  EXPECT_NEAR(tracker->speed(), 0, 0.01f);
  EXPECT_NEAR(tracker->progressDistance(), 20, 0.2f);  // caught up with the standing car
  DriveAlongRoute(-10, 1);  // reversing
  EXPECT_GE(tracker->progressDistance(), reached);
  EXPECT_NEAR(tracker->speed(), 0, 0.01f);
}

TEST_F(TrackerFixture, SidewaysOffsetAndSidewaysMotionAreNotProgress) {
  Build({{0, 0, 0}, {0, 0, 500}}, false);
  DriveAlongRoute(10, 3, 2.5f);
  EXPECT_NEAR(tracker->progressDistance(), 30, 0.5f);
  EXPECT_LE(tracker->progressDistance(), 30);
  EXPECT_NEAR(tracker->speed(), 10, 0.1f);
  // Sliding across the road at 10 units/s: no advance.
  for (int i = 0; i < 240; ++i) {
    car->transform().Translate({10 * kDt, 0, 0}, true);
    engine.Frame(kDt);
  }
  EXPECT_LT(tracker->speed(), 0.05f);
}

TEST_F(TrackerFixture, ClosedSquareLapsCountOn) {
  Build({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, true);
  ASSERT_FLOAT_EQ(circuit->Length(), 80);
  DriveAlongRoute(5, 26);  // 130 units: one lap and five eighths, ending mid-side
  EXPECT_NEAR(tracker->progressDistance(), 130, 0.6f);
  EXPECT_NEAR(circuit->Wrap(tracker->progressDistance()), 50, 0.6f);
  EXPECT_NEAR(tracker->speed(), 5, 0.1f);
  // The marker is on the route ahead, on the third side; it faces along the route further on
  // (10 + 0.2 x speed ahead), which is already the fourth side (-z).
  const Transform* target = tracker->targetTransform();
  const Vec3 expected = circuit->GetRoutePosition(tracker->progressDistance() + 5 + 0.1f * tracker->speed());
  EXPECT_NEAR(glm::length(target->position() - expected), 0, 1e-3f);
  EXPECT_NEAR(target->position().z, 20, 1e-3f);
  EXPECT_NEAR(glm::dot(target->forward(), Vec3(0, 0, -1)), 1, 1e-4f);
}

TEST_F(TrackerFixture, SpeedThroughCornersStaysNearTheDrivingSpeed) {
  Build({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, true);
  DriveAlongRoute(5, 2);
  float lowest = 1e9f;
  for (int i = 0; i < 20; ++i) {
    DriveAlongRoute(5, 0.5f);
    lowest = std::min(lowest, tracker->speed());
  }
  EXPECT_GT(lowest, 4.0f);
}

TEST_F(TrackerFixture, OpenRouteProgressStopsAtTheEnd) {
  Build({{0, 0, 0}, {0, 0, 30}}, false);
  DriveAlongRoute(10, 2);
  car->transform().SetPosition({0, 0, 60});
  Wait(1);
  EXPECT_FLOAT_EQ(tracker->progressDistance(), 30);
  EXPECT_NEAR(tracker->targetTransform()->position().z, 30, 1e-4f);
}

TEST_F(TrackerFixture, WrittenProgressIsKeptAndGivesNoSpeed) {
  Build({{0, 0, 0}, {0, 0, 500}}, false);
  tracker->SetProgressDistance(120);
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(tracker->progressDistance(), 120);  // the car behind it does not pull it back
  EXPECT_EQ(tracker->speed(), 0);
  // A car placed far ahead and then restored: no speed from the jump either.
  car->transform().SetPosition({0, 0, 300});
  tracker->SetProgressDistance(300);
  engine.Frame(kDt);
  EXPECT_EQ(tracker->speed(), 0);
  tracker->SetProgressDistance(std::nanf(""));
  EXPECT_FLOAT_EQ(tracker->progressDistance(), 300);
  tracker->Reset();
  EXPECT_EQ(tracker->progressDistance(), 0);
  EXPECT_EQ(tracker->speed(), 0);
  tracker->ResetToNearest();
  EXPECT_FLOAT_EQ(tracker->progressDistance(), 300);
}

TEST_F(TrackerFixture, ProgressSetBeforeTheFirstFrameSurvivesIt) {
  Build({{0, 0, 0}, {0, 0, 500}}, false);
  GameObject* other = engine.scene().CreateObject("Other");
  auto* late = other->AddComponent<WaypointProgressTracker>();
  late->circuit = Ref<WaypointCircuit>(circuit);
  late->SetProgressDistance(42);
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(late->progressDistance(), 42);
}

TEST_F(TrackerFixture, MakesOrAdoptsItsTargetMarker) {
  Build({{0, 0, 0}, {0, 0, 500}}, false);
  engine.Frame(kDt);
  Transform* made = tracker->targetTransform();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject()->name(), WaypointProgressTracker::kTargetName);
  EXPECT_EQ(made->gameObject()->parent(), car);
  // A car template that carries the marker keeps it; a given one is used as it is.
  GameObject* car2 = engine.scene().CreateObject("Car2");
  GameObject* marker = engine.scene().CreateObject(WaypointProgressTracker::kTargetName, car2);
  auto* t2 = car2->AddComponent<WaypointProgressTracker>();
  t2->SetCircuit(circuit);
  GameObject* given = engine.scene().CreateObject("Aim");
  GameObject* car3 = engine.scene().CreateObject("Car3");
  auto* t3 = car3->AddComponent<WaypointProgressTracker>();
  t3->target = Ref<GameObject>(given);
  t3->SetCircuit(circuit);
  engine.Frame(kDt);
  EXPECT_EQ(t2->targetTransform(), &marker->transform());
  EXPECT_EQ(t3->targetTransform(), &given->transform());
  EXPECT_NEAR(given->transform().position().z, 5, 1e-4f);
}

TEST_F(TrackerFixture, WithoutACircuitNothingMoves) {
  car = engine.scene().CreateObject("Car");
  tracker = car->AddComponent<WaypointProgressTracker>();
  car->transform().SetPosition({0, 0, 10});
  engine.Frame(kDt);
  EXPECT_EQ(tracker->progressDistance(), 0);
  EXPECT_EQ(tracker->speed(), 0);
  ASSERT_TRUE(tracker->targetTransform());
}

TEST_F(TrackerFixture, ScaledRouteScalesProgress) {
  Build({{0, 0, 0}, {0, 0, 100}}, false);
  circuit->transform().SetLocalScale({1.25f, 1.25f, 1.25f});  // a truck's road
  EXPECT_FLOAT_EQ(circuit->Length(), 125);
  DriveAlongRoute(10, 11);
  EXPECT_NEAR(tracker->progressDistance(), 110, 0.5f);
  EXPECT_NEAR(car->transform().position().z, 110, 5e-3f);
}

}  // namespace
}  // namespace plat
