/*
 * Checks layer names and masks, then casts rays and spheres into small scenes and compares the
 * hits with distances worked out by hand. The tests cover filtering by layer and trigger, sorted
 * multiple hits, accuracy on very long slabs and refusal of unusable rays. The casts follow scene
 * changes directly, with no simulation step in between.
 */
#include "physics_fixture.h"

namespace plat::testing {
namespace {

using RaycastTest = PhysicsTest;

TEST(LayersTest, NamesMasksAndUnknowns) {
  // This test has no fixture to reset the names, so it does so itself, and again at the end so
  // that "Custom" does not leak into later tests.
  Layers::ResetNames();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  int vehicle = Layers::NameToLayer("Vehicle");
  int road = Layers::NameToLayer("Road");
  ASSERT_GE(vehicle, 0);
  ASSERT_GE(road, 0);
  for (const char* n : {"BonusLevelEnemyCar", "Obstacle", "Wheel", "UI", "Water", "Trigger"}) {
    EXPECT_GE(Layers::NameToLayer(n), 0) << n;
  }
  EXPECT_EQ(Layers::LayerToName(road), "Road");
  // A mask has one bit per layer, at the position of the layer's index; unknown names add no bit.
  EXPECT_EQ(Layers::GetMask("Vehicle", "Road"), (1 << vehicle) | (1 << road));
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Layers::GetMask("NoSuchLayer"), 0);
  EXPECT_EQ(Layers::LayerToName(40), "");
  Layers::SetLayerName(30, "Custom");
  EXPECT_EQ(Layers::NameToLayer("Custom"), 30);
  Layers::ResetNames();
  EXPECT_EQ(Layers::NameToLayer("Custom"), -1);
}

TEST_F(RaycastTest, HitReportsPointNormalDistanceAndCollider) {
  GameObject* g = Ground(0);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({1, 10, 2}, {0, -1, 0}, hit, 100));
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.collider, g->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject(), g);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // A reach of 9.5 from y 10 ends at y 0.5, short of the surface at 0.
  EXPECT_FALSE(world.Raycast({1, 10, 2}, {0, -1, 0}, hit, 9.5f));  // too short
  EXPECT_FALSE(world.Raycast({1, 10, 2}, {0, 1, 0}, hit, 100));    // away from it
}

TEST_F(RaycastTest, MaskSelectsLayersPerCollider) {
  int road = Layers::NameToLayer("Road");
  int vehicle = Layers::NameToLayer("Vehicle");
  GameObject* g = Ground(0);
  g->SetLayer(road);
  // A body whose child collider sits on another layer than the body's object.
  GameObject* car = Box("Car", {0, 5, 0}, 1);
  car->SetLayer(vehicle);
  GameObject* roof = engine.scene().CreateObject("Roof", car);
  roof->transform().SetLocalPosition({0, 1, 0});
  roof->AddComponent<BoxCollider>();
  roof->SetLayer(Layers::NameToLayer("Obstacle"));
  RaycastHit hit;
  // The roof spans y 5.5 to 6.5 and the car 4.5 to 5.5, so a ray from above meets the roof first.
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100));
  EXPECT_EQ(hit.gameObject(), roof);
  // The roof is skipped although it belongs to the car's body: the layer of the collider's own
  // object decides.
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, Layers::GetMask("Vehicle")));
  EXPECT_EQ(hit.gameObject(), car);
  EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, Layers::GetMask("Road")));
  EXPECT_EQ(hit.gameObject(), g);
  EXPECT_FALSE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, Layers::GetMask("Water")));
  // "Ignore Raycast" is left out of the default mask.
  car->SetLayer(Layers::kIgnoreRaycast);
  // Both objects have to move to the ignored layer, as either one would stop the ray before the
  // ground.
  roof->SetLayer(Layers::kIgnoreRaycast);
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100));
  EXPECT_EQ(hit.gameObject(), g);
}

TEST_F(RaycastTest, TriggersOnRequestOnly) {
  Ground(0);
  GameObject* zone = engine.scene().CreateObject("Zone");
  zone->transform().SetPosition({0, 5, 0});
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, Layers::kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject(), zone);
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, Layers::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
  world.queriesHitTriggers = false;
  // With no trigger argument the query goes by the world's queriesHitTriggers flag.
  ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
}

TEST_F(RaycastTest, RaycastAllSortedAndSphereCast) {
  Ground(0);
  for (int i = 0; i < 3; ++i) {
    GameObject* o = engine.scene().CreateObject("Plate" + std::to_string(i));
    // The plates sit at y 2, 4 and 6, so the last one made is the nearest from above. Hits
    // returned in creation order would fail the checks below.
    o->transform().SetPosition({0, 2.0f + 2.0f * float(i), 0});
    o->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
  }
  std::vector<RaycastHit> hits;
  ASSERT_EQ(world.RaycastAll({0, 20, 0}, {0, -1, 0}, hits, 100), 4);
  EXPECT_EQ(hits[0].gameObject()->name(), "Plate2");
  EXPECT_EQ(hits[3].gameObject()->name(), "Ground");
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

  // A ray between two plates misses; a fat sphere along it touches the nearer one.
  RaycastHit hit;
  // The plates end at x 0.5, so the ray at 0.9 passes beside them, and a length of 16 stops it at
  // y 4, before the ground.
  EXPECT_FALSE(world.Raycast({0.9f, 20, 0}, {0, -1, 0}, hit, 16, Layers::kAllLayers));
  ASSERT_TRUE(world.SphereCast({0.9f, 20, 0}, 0.5f, {0, -1, 0}, hit, 16));
  EXPECT_EQ(hit.gameObject()->name(), "Plate2");
  // It meets the plate's edge 0.4 to the side: the centre stops sqrt(0.5^2 - 0.4^2) = 0.3 above.
  EXPECT_NEAR(hit.distance, 20 - 6.1f - 0.3f, 0.02f);
}

TEST_F(RaycastTest, LongSlabsAndSpheresAreHitExactly) {
  // A road slab far longer than the ray: approximate convex casts miss or tilt the normal here.
  Ground(0, {400, 1, 4000});
  GameObject* ball = engine.scene().CreateObject("Ball");
  ball->transform().SetPosition({30, 2, 900});
  ball->AddComponent<SphereCollider>()->radius = 1;
  RaycastHit hit;
  // The slab runs from z -2000 to 2000; the samples include one only 10 units from its end.
  for (float z : {-1500.0f, 0.0f, 700.0f, 1990.0f}) {
    ASSERT_TRUE(world.Raycast({5, 0.3f, z}, {0, -1, 0}, hit, 0.65f)) << z;
    EXPECT_NEAR(hit.distance, 0.3f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
  }
  ASSERT_TRUE(world.Raycast({30, 10, 900.5f}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.gameObject(), ball);
  // The ray passes 0.5 from the centre of a sphere of radius 1, so it meets the surface sqrt(1 -
  // 0.25) = 0.866 above the centre, at y 2.866. The normal there leans 0.5 / 1 towards z.
  EXPECT_NEAR(hit.point.y, 2 + std::sqrt(1 - 0.25f), 1e-4f);
  EXPECT_NEAR(hit.normal.z, 0.5f, 1e-4f);
}

TEST_F(RaycastTest, SphereCastOnALongSlab) {
  Ground(0, {400, 1, 4000});
  RaycastHit hit;
  for (float z : {-1500.0f, 0.0f, 1900.0f}) {
    ASSERT_TRUE(world.SphereCast({3, 5, z}, 0.5f, {0, -1, 0}, hit, 10)) << z;
    // The distance is how far the sphere's centre travels, 5 - 0.5 = 4.5, while the hit point lies
    // on the slab itself.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f) << z;
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << z;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << z;
  }
}

TEST_F(RaycastTest, BadRayIsIgnoredWithMessage) {
  Ground(0);
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({0, NAN, 0}, {0, -1, 0}, hit, 100));
  EXPECT_TRUE(LogHas("non-finite"));
  // A zero direction gives no line to follow, so the cast reports no hit even with ground below.
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 0, 0}, hit, 100));
}

}  // namespace
}  // namespace plat::testing
