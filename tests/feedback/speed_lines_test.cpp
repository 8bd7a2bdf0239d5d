#include <gtest/gtest.h>

#include <cmath>

#include "drivers/user_input.h"
#include "feedback/speed_lines.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

TEST(SpeedLines, ShowOnlyNearTopSpeed) {
  struct Case { float speed, top, strength; } cases[] = {
      {0, 100, 0}, {60, 100, 0}, {75, 100, 0.5f}, {90, 100, 1}, {140, 100, 1}, {50, 0, 0}, {std::nanf(""), 100, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(SpeedLines::Strength(c.speed, c.top, 0.6f, 0.9f), c.strength, 1e-5f) << c.speed << " of " << c.top;
}

TEST(SpeedLines, ACarAtItsTopSpeedShowsSomeAndTheNitroAll) {
  // Shares of the speed the driver holds the car at: cruising below it shows nothing, holding it
  // shows the lines, and the nitro, which pushes far past it, shows them fully.
  plat::Engine engine;
  plat::GameObject* car = engine.scene().CreateObject("Car");
  EXPECT_EQ(SpeedLines::TopSpeedOf(*car), 0.0f) << "no driver, no top speed";
  car->AddComponent<UserInput>()->maxSpeed = 17;
  const float top = SpeedLines::TopSpeedOf(*car);
  ASSERT_EQ(top, 17.0f);
  const SpeedLines defaults;
  auto strength = [&](float share) { return SpeedLines::Strength(share * top, top, defaults.FromShare, defaults.FullShare); };
  EXPECT_EQ(strength(0.7f), 0.0f);
  EXPECT_GT(strength(0.97f), 0.2f);
  EXPECT_EQ(strength(1.5f), 1.0f);
}

TEST(SpeedLines, StreaksStartAtTheEdgeInTheirDirection) {
  // A portrait screen: the long sides are nearer the middle than the corners.
  const plat::Vec2 half(270, 480);
  struct Case { plat::Vec2 dir; float distance; } cases[] = {
      {{1, 0}, 270}, {{-1, 0}, 270}, {{0, 1}, 480}, {{0, -1}, 480},
      {glm::normalize(plat::Vec2(270, 480)), std::hypot(270.0f, 480.0f)},
      {glm::normalize(plat::Vec2(1, 1)), 270 * std::sqrt(2.0f)}};
  for (const Case& c : cases)
    EXPECT_NEAR(SpeedLines::EdgeDistance(half, c.dir), c.distance, 1e-2f) << c.dir.x << " " << c.dir.y;
}
