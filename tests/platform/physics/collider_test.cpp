/*
 * Checks how colliders reach the physics world and follow their objects, using rays to find shapes
 * and resting heights to judge moving bodies. Each test builds objects in the fixture's scene,
 * then casts a ray or runs Steps before looking. Several tests cast straight after a change with
 * no step between, so queries have to pick up pending collider changes themselves. The remaining
 * cases cover bad input, which must leave a log line or the old data, and the lifetime of a world
 * against that of its components.
 */
#include "physics_fixture.h"

namespace plat::testing {
namespace {

using ColliderTest = PhysicsTest;

// A square in the y = 0 plane. For indices 0, 2, 1 the cross product (v2 - v0) x (v1 - v0) points
// to +y, so the winding faces the rays that come down on it.
CollisionMesh Quad(float half) {
  CollisionMesh m;
  m.positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  m.indices = {0, 2, 1, 0, 3, 2};
  return m;
}

// The three low bits of i pick the side on x, y and z, so corner 5 (binary 101) is (half, -half,
// half). The index list relies on this numbering and gives two triangles to a face.
CollisionMesh Cube(float half) {
  CollisionMesh m;
  for (int i = 0; i < 8; ++i) {
    m.positions.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
  }
  m.indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
  return m;
}

TEST_F(ColliderTest, ChildCollidersUseLocalPoseAndScale) {
  GameObject* parent = engine.scene().CreateObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = engine.scene().CreateObject("Child", parent);
  child->transform().SetLocalPosition({0, 1, 0});  // world y = 2
  auto* box = child->AddComponent<BoxCollider>();
  box->center = {0, 0.5f, 0};  // world y = 3
  box->size = {1, 1, 1};       // world 2 units tall: top at 4
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({10, 10, 0}, {0, -1, 0}, hit, 100));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  // Through the centre height of 3, the side face is at the parent's x of 10 plus half of the
  // scaled width of 2, which makes 11.
  ASSERT_TRUE(world.Raycast({20, 3, 0}, {-1, 0, 0}, hit, 100));
  EXPECT_NEAR(hit.point.x, 11.0f, 1e-3f);
}

TEST_F(ColliderTest, CompoundBodyRestsOnAllItsParts) {
  Ground(0);
  // A dumbbell: two spheres under one body, resting on both.
  GameObject* bell = engine.scene().CreateObject("Bell");
  bell->transform().SetPosition({0, 0.5f, 0});
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = engine.scene().CreateObject("End", bell);
    end->transform().SetLocalPosition({x, 0, 0});
    end->AddComponent<SphereCollider>()->radius = 0.5f;
  }
  // The body is added after the child spheres, so it has to take in colliders that already exist
  // below it.
  Rigidbody* rb = bell->AddComponent<Rigidbody>();
  rb->SetMass(3);
  Steps(200);
  EXPECT_NEAR(bell->transform().position().y, 0.5f, 0.03f);
  // The absolute value accepts q and -q alike; 0.999 allows a turn of about 5 degrees from level.
  EXPECT_GT(std::abs(glm::dot(bell->transform().rotation(), Quat(1, 0, 0, 0))), 0.999f);
  EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
}

TEST_F(ColliderTest, CapsuleAndConvexMeshBodiesLandOnATriangleMeshGround) {
  GameObject* ground = engine.scene().CreateObject("MeshGround");
  ground->AddComponent<MeshCollider>()->SetMesh(Quad(50));
  GameObject* capsule = engine.scene().CreateObject("Capsule");
  capsule->transform().SetPosition({0, 3, 0});
  auto* cap = capsule->AddComponent<CapsuleCollider>();
  cap->direction = 0;  // lying along x: rests at its radius
  cap->radius = 0.5f;
  // Standing upright, this capsule would rest with its centre at 1.5, so a height of 0.5 also
  // proves that direction was honoured.
  cap->height = 3;
  capsule->AddComponent<Rigidbody>();
  GameObject* rock = engine.scene().CreateObject("Rock");
  rock->transform().SetPosition({5, 3, 0});
  auto* hull = rock->AddComponent<MeshCollider>();
  hull->convex = true;
  hull->SetMesh(Cube(0.5f));
  rock->AddComponent<Rigidbody>();
  Steps(150);
  EXPECT_NEAR(capsule->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ColliderTest, NonConvexMeshOnADynamicBodyMovesAsItsHull) {
  Ground(0);
  GameObject* wheel = engine.scene().CreateObject("LooseWheel");
  wheel->transform().SetPosition({0, 3, 0});
  wheel->AddComponent<MeshCollider>()->SetMesh(Cube(0.5f));  // not marked convex
  wheel->AddComponent<Rigidbody>()->SetMass(20);
  Steps(150);
  EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.05f);
  // The resting height shows that the mesh collides as a hull; this makes sure it was not reported
  // as dropped.
  EXPECT_FALSE(LogHas("left out"));
}

TEST_F(ColliderTest, MeshColliderTakesANewMeshAtRunTime) {
  GameObject* o = engine.scene().CreateObject("Deformed");
  auto* mc = o->AddComponent<MeshCollider>();
  mc->SetMesh(Quad(1));
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({3, 5, 0}, {0, -1, 0}, hit, 10));
  // The first quad ends at x = 1 and misses the ray at x = 3. The new one reaches 5 and lies at y
  // = 1, so a hit at that height can't come from stale data.
  CollisionMesh bigger = Quad(5);
  for (Vec3& p : bigger.positions) p.y = 1;
  mc->SetMesh(bigger);
  ASSERT_TRUE(world.Raycast({3, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(ColliderTest, MeshWithoutTrianglesIsSkippedWithItsName) {
  GameObject* o = engine.scene().CreateObject("EmptyRock");
  o->AddComponent<MeshCollider>();
  GameObject* bad = engine.scene().CreateObject("BrokenIndices");
  CollisionMesh m = Quad(1);
  m.indices = {0, 1, 99};  // points past the vertices
  bad->AddComponent<MeshCollider>()->SetMesh(m);
  // Two cases with separate messages: the first object has no mesh at all, the second has an index
  // of 99 for four vertices. Both sit at the origin, so one ray below covers them.
  Steps(2);
  EXPECT_TRUE(LogHas("[EmptyRock] Mesh collider without triangles is skipped"));
  EXPECT_TRUE(LogHas("[BrokenIndices] Mesh collider without valid triangles is skipped"));
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
}

TEST_F(ColliderTest, DisabledColliderAndTriggerFlagChanges) {
  GameObject* wall = engine.scene().CreateObject("Wall");
  auto* box = wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  box->SetEnabled(false);
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  box->SetEnabled(true);
  box->SetTrigger(true);
  // The same ray misses or hits the trigger depending on the query's own setting, with the
  // collider unchanged.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Layers::kAllLayers, QueryTriggers::Ignore));
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Layers::kAllLayers, QueryTriggers::Collide));
  // A static collider moved by game code is found where it went.
  box->SetTrigger(false);
  wall->transform().SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_TRUE(world.Raycast({20, 5, 0}, {0, -1, 0}, hit, 10));
}

TEST_F(ColliderTest, StaticColliderWithNonFiniteTransformStaysPut) {
  GameObject* wall = engine.scene().CreateObject("Wall");
  wall->AddComponent<BoxCollider>();
  Steps(1);
  wall->transform().SetPosition({NAN, 0, 0});
  // The bad position is logged and the collider keeps its last finite pose, so the ray at the
  // origin still hits. A later finite position must be taken up again.
  Steps(3);
  EXPECT_TRUE(LogHas("[Wall] Collider has a non-finite transform"));
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  wall->transform().SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_TRUE(world.Raycast({20, 5, 0}, {0, -1, 0}, hit, 10));
}

TEST_F(ColliderTest, InactiveObjectLeavesTheWorld) {
  GameObject* wall = engine.scene().CreateObject("Wall");
  wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  wall->SetActive(false);
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
}

TEST_F(ColliderTest, WorldDestroyedBeforeComponentsIsSafe) {
  // A second world beside the fixture's takes over as the current one, so the box made next
  // registers there.
  auto own = std::make_unique<PhysicsWorld>();
  GameObject* box = Box("Box", {0, 1, 0});
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  own->Flush();
  EXPECT_TRUE(rb->registered());
  own.reset();  // the components must forget it, and later not touch it
  EXPECT_FALSE(rb->registered());
  // With the second world gone, the fixture's world is current again, though the body has not
  // moved into it at this point.
  EXPECT_EQ(PhysicsWorld::Instance(), &world);
  // A frame and a destroy after the world's end exercise the paths where a component could still
  // reach for it.
  engine.Frame(0.02f);
  engine.scene().DestroyImmediate(box);
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

TEST_F(ColliderTest, MeshColliderClonesAndLoadsItsMesh) {
  GameObject* o = engine.scene().CreateObject("Piece");
  CollisionMesh m;
  m.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  m.indices = {0, 2, 1, 0, 3, 2};
  o->AddComponent<MeshCollider>()->SetMesh(m);
  GameObject* copy = engine.scene().Clone(o);
  // The original spans x from -1 to 1, so a hit at x = 10 proves the clone has a collision mesh of
  // its own.
  copy->transform().SetPosition({10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({10, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.gameObject(), copy);

  FieldContext ctx;
  Json saved = FieldCodec<CollisionMesh>::Save(m, ctx);
  CollisionMesh back;
  FieldCodec<CollisionMesh>::Load(back, saved, ctx);
  EXPECT_EQ(back.positions, m.positions);
  EXPECT_EQ(back.indices, m.indices);
  CollisionMesh bad = m;
  // Loading is all or nothing. A position with two numbers is refused here, and a negative index
  // below; as the first refusal leaves bad equal to m, the second starts from a good mesh again.
  FieldCodec<CollisionMesh>::Load(bad, Json{{"positions", {{1, 2}}}, {"indices", {0}}}, ctx);
  EXPECT_EQ(bad.positions, m.positions);  // a malformed mesh leaves the old one
  FieldCodec<CollisionMesh>::Load(bad, Json{{"positions", Json::array()}, {"indices", {-1}}}, ctx);
  EXPECT_EQ(bad.indices, m.indices);
}

}  // namespace
}  // namespace plat::testing
