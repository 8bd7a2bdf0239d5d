// A static collider whose object (or a parent) is scaled by game code after it was placed takes
// the new size, and its offset centre moves with the scale.
#include "physics_fixture.h"

namespace plat::testing {
namespace {

using StaticScaleTest = PhysicsTest;

TEST_F(StaticScaleTest, ScalingAParentResizesItsStaticColliders) {
  GameObject* parent = engine.scene().CreateObject("Roads");
  GameObject* piece = engine.scene().CreateObject("Piece", parent);
  auto* box = piece->AddComponent<BoxCollider>();
  box->center = {0, -0.5f, 10};
  box->size = {6, 1, 20};
  box->Refresh();
  Steps(1);
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast({0, 5, 19}, {0, -1, 0}, hit, 10));
  EXPECT_FALSE(world.Raycast({0, 5, 24}, {0, -1, 0}, hit, 10));  // beyond its end

  parent->transform().SetLocalScale(Vec3(1.25f));
  Steps(1);
  ASSERT_TRUE(world.Raycast({0, 5, 24}, {0, -1, 0}, hit, 10));  // now 25 long
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);  // the top stays at the piece's origin height
  EXPECT_FALSE(world.Raycast({0, 5, 26}, {0, -1, 0}, hit, 10));
  EXPECT_TRUE(world.Raycast({3.5f, 5, 10}, {0, -1, 0}, hit, 10));  // 7.5 wide
}

}  // namespace
}  // namespace plat::testing
