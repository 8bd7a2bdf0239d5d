// Shuttling bodies: they reach the far point at their speed and turn back in the next step.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "vehicle/force_zones.h"

namespace {

// A shuttle under a parent at x = 5 runs 10 units along z at speed 10. Each step of 0.02 covers
// 0.2 units, so 49 steps give 9.8 and the 50th lands on 10.
TEST(MoveRBTest, ReachesTheEndAfterFiftyStepsAndStartsBack) {
  plat::Engine engine;
  plat::GameObject* parent = engine.scene().CreateObject("Track");
  parent->transform().SetPosition({5, 0, 0});
  plat::GameObject* o = engine.scene().CreateObject("Shuttle", parent);
  auto* shuttle = o->AddComponent<MoveRB>();
  shuttle->EndPosition = {0, 0, 10};
  shuttle->Speed = 10;
  // Start must run before the first Step, since it turns the start point into world space.
  shuttle->Start();
  EXPECT_EQ(shuttle->GlobalStartPosition, plat::Vec3(5, 0, 0)) << "points are in the parent's frame";
  for (int i = 0; i < 49; ++i) shuttle->Step(0.02f);
  EXPECT_NEAR(o->transform().position().z, 9.8f, 1e-4f);
  shuttle->Step(0.02f);
  EXPECT_NEAR(o->transform().position().z, 10, 1e-4f);
  // Step 51 already moves back by 0.2 instead of waiting at the end.
  shuttle->Step(0.02f);
  EXPECT_NEAR(o->transform().position().z, 9.8f, 1e-4f);
  EXPECT_EQ(shuttle->TargetPosition, shuttle->GlobalStartPosition);
}

}  // namespace
