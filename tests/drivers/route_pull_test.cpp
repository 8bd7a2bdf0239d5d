// Where the route pull draws the car: onto the route's line, across the road only.
#include <gtest/gtest.h>

#include "drivers/user_input.h"
#include "platform/services/waypoint_circuit.h"

namespace {
struct PullCase {
  const char* what;
  plat::Vec3 car;
  plat::RoutePoint route;
  plat::Vec3 expected;
};

const PullCase kCases[] = {
    // The progress point trails the car: no pull back along the road.
    {"ahead on the line", {0, 0.3f, 10.5f}, {{0, 0, 10}, {0, 0, 1}}, {0, 0.3f, 10.5f}},
    {"ahead and to the right", {2, 0.3f, 10.5f}, {{0, 0, 10}, {0, 0, 1}}, {0, 0.3f, 10.5f}},
    // A road along +x: the pull is along z, the car keeps its x.
    {"beside a road along x", {7, 1, -3}, {{5, 0, 0}, {1, 0, 0}}, {7, 1, 0}},
    // A diagonal road through the origin.
    {"off a diagonal road", {2, 0, 0}, {{0, 0, 0}, {0.70710678f, 0, 0.70710678f}}, {1, 0, 1}},
    // A tangent that climbs counts only its level part.
    {"on a ramp", {3, 2, 4}, {{0, 1, 4}, {0, 0.6f, 0.8f}}, {0, 2, 4}},
    // No usable direction: the route point itself, level with the car.
    {"without a direction", {1, 0.5f, 1}, {{0, 0, 0}, {0, 1, 0}}, {0, 0.5f, 0}},
};

class RoutePull : public ::testing::TestWithParam<PullCase> {};

TEST_P(RoutePull, TargetLiesOnTheRouteLineLevelWithTheCar) {
  const PullCase& c = GetParam();
  const plat::Vec3 t = UserInput::PullTarget(c.car, c.route);
  EXPECT_NEAR(t.x, c.expected.x, 1e-4) << c.what;
  EXPECT_NEAR(t.y, c.expected.y, 1e-4) << c.what;
  EXPECT_NEAR(t.z, c.expected.z, 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutePull, ::testing::ValuesIn(kCases));
}  // namespace
