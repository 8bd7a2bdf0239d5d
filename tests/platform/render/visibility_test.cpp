#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"

using namespace plat;

namespace {
struct VisibilityFixture : ::testing::Test {
  Engine engine;
  Camera* cam = nullptr;
  MeshPtr box = meshgen::Box();
  MaterialPtr paint = std::make_shared<Material>("Paint");
  void SetUp() override {
    Screen::ResetToHeadless();
    cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
  }
  MeshRenderer* Object(Vec3 at, MeshPtr mesh = nullptr, MaterialPtr m = nullptr) {
    GameObject* o = engine.scene().CreateObject("Thing");
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh ? mesh : box);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m ? m : paint);
    return r;
  }
};
}  // namespace

TEST_F(VisibilityFixture, InsideTheFrustumOnly) {
  struct Case { Vec3 at; bool visible; const char* what; };
  const Case cases[] = {
      {{0, 0, 10}, true, "ahead"},
      {{0, 0, -10}, false, "behind"},
      {{40, 0, 10}, false, "far to the side"},
      {{0, 0, 2000}, false, "past the far plane"},
      {{0, 0, 0.1f}, true, "straddling the near plane"},
      // The box's edge pokes into view though its centre is outside.
      {{0, 10 * std::tan(glm::radians(30.0f)) + 0.4f, 10}, true, "partly in at the top"},
  };
  for (const Case& c : cases) EXPECT_EQ(Object(c.at)->isVisible(), c.visible) << c.what;
}

TEST_F(VisibilityFixture, NeedsAnEnabledCameraAndAnEnabledRenderer) {
  MeshRenderer* r = Object({0, 0, 10});
  EXPECT_TRUE(r->isVisible());
  r->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
  r->SetEnabled(true);
  cam->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
  // A second camera looking the other way sees what is behind the first.
  GameObject* back = engine.scene().CreateObject("Back");
  back->transform().SetEulerAngles({0, 180, 0});
  back->AddComponent<Camera>();
  EXPECT_FALSE(r->isVisible());
  EXPECT_TRUE(Object({0, 0, -10})->isVisible());
}

TEST_F(VisibilityFixture, FollowsTheObjectAndTheCullingMask) {
  MeshRenderer* r = Object({0, 0, 10});
  r->transform().SetPosition({0, 0, -10});
  EXPECT_FALSE(r->isVisible());
  r->transform().SetPosition({0, 0, 10});
  r->gameObject()->SetLayer(8);
  cam->cullingMask = ~(1 << 8);
  EXPECT_FALSE(r->isVisible());
  // A renderer without a mesh is never visible.
  r->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
  cam->cullingMask = ~0;
  EXPECT_FALSE(r->isVisible());
}

TEST_F(VisibilityFixture, WorldBoundsFollowRotationAndScale) {
  MeshRenderer* r = Object({5, 0, 0}, meshgen::Box({2, 1, 1}));
  r->transform().SetEulerAngles({0, 90, 0});
  r->transform().SetLocalScale({1, 3, 1});
  const Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 5, 1e-4f);
  EXPECT_NEAR(b.size().x, 1, 1e-4f);
  EXPECT_NEAR(b.size().z, 2, 1e-4f);
  EXPECT_NEAR(b.size().y, 3, 1e-4f);
}

TEST_F(VisibilityFixture, QueueBatchesSharedMeshesAndSortsTransparentFarToNear) {
  MeshPtr sphere = meshgen::Sphere();
  for (int i = 0; i < 10; ++i) Object({float(i) - 5, 0, 20});
  for (int i = 0; i < 5; ++i) Object({float(i) - 2, 2, 20}, sphere);
  // Different colours with the same mesh still share a draw: the colour is per instance.
  auto other = std::make_shared<Material>("Other", Color(1, 0, 0, 1));
  Object({0, -2, 20}, nullptr, other);
  auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
  Object({0, 0, 30}, nullptr, glass);
  Object({0, 0, 15}, nullptr, glass);
  Object({0, 0, -30});  // behind: culled

  DrawQueue q;
  q.Collect(*cam);
  EXPECT_EQ(q.opaque.size(), 16u);
  ASSERT_EQ(q.opaqueRuns.size(), 2u);
  EXPECT_EQ(q.opaqueRuns[0].count + q.opaqueRuns[1].count, 16u);
  ASSERT_EQ(q.transparent.size(), 2u);
  EXPECT_GT(q.transparent[0].viewDepth, q.transparent[1].viewDepth);
  // A texture splits a run.
  auto textured = std::make_shared<Material>("Tex");
  textured->mainTexture = std::make_shared<Image>(2, 2);
  Object({1, -2, 20}, nullptr, textured);
  q.Collect(*cam);
  EXPECT_EQ(q.opaqueRuns.size(), 3u);
}

// The ground goes last whatever its mesh or texture sorts as: the things standing on it fill
// the depth buffer first, so its hidden pixels are never shaded.
TEST_F(VisibilityFixture, RunsGoFromSmallThingsToTheGround) {
  MeshRenderer* ground = Object({0, -2, 40}, meshgen::Plane({400, 400}));  // sorts before the sphere by mesh
  auto asphalt = std::make_shared<Material>("Asphalt");
  asphalt->mainTexture = std::make_shared<Image>(2, 2);
  MeshRenderer* slab = Object({0, -1, 30}, meshgen::Box({6, 0.5f, 30}), asphalt);
  for (int i = 0; i < 4; ++i) Object({float(i) - 2, 0, 20});
  Object({0, 1, 20}, meshgen::Sphere());
  DrawQueue q;
  q.Collect(*cam);
  ASSERT_EQ(q.opaqueRuns.size(), 4u);
  float previous = 0;
  for (const DrawRun& run : q.opaqueRuns) {
    EXPECT_GE(run.extent, previous);
    previous = run.extent;
  }
  EXPECT_EQ(q.opaque[q.opaqueRuns[2].first].mesh, slab->GetComponent<MeshFilter>()->sharedMesh().get());
  EXPECT_EQ(q.opaque[q.opaqueRuns[3].first].mesh, ground->GetComponent<MeshFilter>()->sharedMesh().get());
}

// A road's drawn surface lies on a slab as long as it: the surface goes first, so the slab's top
// under it fails the depth test instead of being shaded and then painted over. Untextured, the
// slab sorts before the surface by everything else.
TEST_F(VisibilityFixture, OfTwoThingsAsLongTheFlatterGoesFirst) {
  auto asphalt = std::make_shared<Material>("Asphalt");
  asphalt->mainTexture = std::make_shared<Image>(2, 2);
  MeshRenderer* slab = Object({0, -1.5f, 30}, meshgen::Box({6, 1, 28}));
  MeshRenderer* surface = Object({0, -0.995f, 30}, meshgen::Plane({6, 28}), asphalt);
  surface->transform().SetEulerAngles({0, 0.001f, 0});  // a rounding apart in length
  DrawQueue q;
  q.Collect(*cam);
  ASSERT_EQ(q.opaqueRuns.size(), 2u);
  EXPECT_EQ(q.opaque[q.opaqueRuns[0].first].mesh, surface->GetComponent<MeshFilter>()->sharedMesh().get());
  EXPECT_EQ(q.opaque[q.opaqueRuns[1].first].mesh, slab->GetComponent<MeshFilter>()->sharedMesh().get());
}
