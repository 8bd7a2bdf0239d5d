/*
 * Checks when renderers and mesh filters share an asset and when they get their own copy. The
 * shared accessors hand out the common object, so an edit through one user shows on all, while
 * material(), materials() and mesh() give the caller a private copy and leave the original alone.
 * The template test covers the same question for loading, where a name decides whether two fields
 * end up with one material.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"

using namespace plat;

namespace {
struct Fixture : ::testing::Test {
  Engine engine;
  // Builds a box with a renderer; m may be null, for tests that don't care about the material or
  // replace it afterwards.
  MeshRenderer* Make(const char* name, MaterialPtr m) {
    GameObject* o = engine.scene().CreateObject(name);
    o->AddComponent<MeshFilter>()->SetSharedMesh(meshgen::Box());
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
};
}  // namespace

TEST_F(Fixture, SharedMaterialChangesShowOnEveryUser) {
  auto paint = std::make_shared<Material>("Paint");
  MeshRenderer* a = Make("A", paint);
  MeshRenderer* b = Make("B", paint);
  a->sharedMaterial()->color = Color(1, 0, 0, 1);
  EXPECT_EQ(b->sharedMaterial()->color, Color(1, 0, 0, 1));
  Drawable d;
  // Goes through the drawable as well, so the edit made through A must reach what B hands over for
  // drawing, not only the material pointer.
  ASSERT_TRUE(b->GetDrawable(d));
  EXPECT_EQ(d.color, Color(1, 0, 0, 1));
}

TEST_F(Fixture, MaterialAccessMakesOneLastingPrivateCopy) {
  auto paint = std::make_shared<Material>("Paint", Color(0, 1, 0, 1));
  MeshRenderer* a = Make("A", paint);
  MeshRenderer* b = Make("B", paint);
  Material& own = a->material();
  own.color = Color(0, 0, 1, 1);
  EXPECT_EQ(&a->material(), &own);  // the same copy on later calls
  EXPECT_EQ(paint->color, Color(0, 1, 0, 1));
  EXPECT_EQ(b->sharedMaterial(), paint);
  EXPECT_EQ(a->sharedMaterial().get(), &own);
  EXPECT_EQ(own.name, "Paint (Instance)");
  // Assigning a shared material again ends the private copy: the next copy starts from it.
  a->SetSharedMaterial(paint);
  EXPECT_EQ(a->sharedMaterial(), paint);
  // Green rather than blue shows that the earlier copy was not reused. The reference own is no
  // longer read here, since the renderer may have let go of that copy.
  EXPECT_EQ(a->material().color, Color(0, 1, 0, 1));
  EXPECT_EQ(paint->color, Color(0, 1, 0, 1));
}

TEST_F(Fixture, MaterialsCopiesEverySlotOnce) {
  auto body = std::make_shared<Material>("Body");
  auto glass = std::make_shared<Material>("Glass");
  MeshRenderer* a = Make("A", body);
  a->SetSharedMaterials({body, glass});
  const auto first = a->materials();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0], body);
  EXPECT_NE(first[1], glass);
  // The vectors compare by pointer, so equality means the second call made no new copies.
  EXPECT_EQ(a->materials(), first);
  // A renderer without materials still answers material() (with a copy of the default).
  MeshRenderer* bare = Make("Bare", nullptr);
  bare->SetSharedMaterials({});
  EXPECT_EQ(bare->material().color, Color::White());
}

TEST_F(Fixture, TemplatesNamingAMaterialShareIt) {
  struct Ctx : FieldContext {} ctx;
  MaterialPtr a, b, own;
  FieldCodec<MaterialPtr>::Load(a, Json("CarPaint_Test"), ctx);
  // The first load gave only the name; this one adds the colour, and a sees it because both hold
  // the same object.
  FieldCodec<MaterialPtr>::Load(b, Json::parse(R"({"name": "CarPaint_Test", "color": [1, 0.5, 0, 1]})"), ctx);
  // Without a name there is nothing to share by, so this material stands alone.
  FieldCodec<MaterialPtr>::Load(own, Json::parse(R"({"color": [0, 0, 1, 1], "unlit": true})"), ctx);
  ASSERT_TRUE(a && b && own);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->color, Color(1, 0.5f, 0, 1));
  EXPECT_NE(own, a);
  EXPECT_TRUE(own->unlit);
}

TEST_F(Fixture, MeshAccessGivesTheObjectItsOwnCopy) {
  MeshRenderer* a = Make("A", nullptr);
  MeshRenderer* b = Make("B", nullptr);
  MeshPtr shared = meshgen::Box();
  a->GetComponent<MeshFilter>()->SetSharedMesh(shared);
  b->GetComponent<MeshFilter>()->SetSharedMesh(shared);
  // Asking for mesh() is what splits A from the shared box; B, which never asks, goes on drawing
  // the original.
  Mesh* own = a->GetComponent<MeshFilter>()->mesh();
  own->EditVertices()[0] = Vec3(5);
  EXPECT_NE(shared->vertices()[0], Vec3(5));
  EXPECT_EQ(a->drawnMesh(), own);
  EXPECT_EQ(b->drawnMesh(), shared.get());
}
