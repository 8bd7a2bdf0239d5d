// Damageable parts: capped damage, the two events, the one death, the per-collision record, and
// the death behaviours of lamps and glass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "damage/damage_records.h"
#include "damage/damageable_object.h"
#include "damage/glass_do.h"
#include "damage/meshparticle.h"
#include "damage/moveable_do.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

using plat::Vec3;

namespace {

// Counts what the part reports and how often its kind's death runs.
class CountingPart : public DamageableObject {
 public:
  // Overrides only what the tests need to observe. deathRuns counts calls of the virtual death
  // hook, apart from the fixture's `deaths`, which counts the death event, so a test can tell when
  // one happens without the other.
  const char* TypeName() const override { return "CountingPart"; }
  int deathRuns = 0;

 protected:
  void DoDeath() override { ++deathRuns; }
};

// Parts made by Part() all report into the same `reported` and `deaths`, so a test that makes
// several parts has to clear both between them.
class DamageTest : public ::testing::Test {
 protected:
  // Builds a part on an inactive object and activates it last, so that health, cap and listeners
  // are in place when the part initialises; InitHealth() is later expected to equal the health
  // given here. The default cap of infinity means damage is not limited.
  template <class T = CountingPart>
  T* Part(float health, float maxDamage = std::numeric_limits<float>::infinity()) {
    plat::GameObject* o = engine.scene().CreateObject("Part");
    o->SetActive(false);
    T* p = o->AddComponent<T>();
    p->Health = health;
    p->MaxDamage = maxDamage;
    p->OnSetDamageAction.Add([this](float d) { reported.push_back(d); });
    p->OnDeathAction.Add([this] { ++deaths; });
    o->SetActive(true);
    return p;
  }
  plat::Engine engine;
  std::vector<float> reported;
  int deaths = 0;
};

// Runs each row on a new part with one hit. In the first row a hit of 50 meets a cap of 30, so 30
// is taken and reported and 100 falls to 70. Health itself has no floor: 150 against 100 leaves
// -50.
TEST_F(DamageTest, DamageIsCappedAndReported) {
  struct Case {
    float health, maxDamage, hit;
    float healthAfter, reported;
    int deaths;
    const char* what;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {100, 30, 50, 70, 30, 0, "capped at MaxDamage"},
      {100, inf, -5, 100, 0, 0, "negative damage is taken as 0 and still reported"},
      {100, inf, 150, -50, 150, 1, "overkill leaves negative health"},
      {100, inf, 100, 0, 100, 1, "exactly the health kills"},
      {100, inf, std::nanf(""), 100, 0, 0, "a NaN hit counts as none"},
  };
  for (const Case& c : cases) {
    reported.clear();
    deaths = 0;
    CountingPart* p = Part(c.health, c.maxDamage);
    p->SetDamage(c.hit);
    EXPECT_FLOAT_EQ(p->Health, c.healthAfter) << c.what;
    // One report per hit is expected even when nothing is taken, as with the negative and NaN
    // rows, which report 0.
    ASSERT_EQ(reported.size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(reported[0], c.reported) << c.what;
    EXPECT_EQ(deaths, c.deaths) << c.what;
    // The event and the virtual hook are checked apart, since either could run without the other.
    EXPECT_EQ(p->deathRuns, c.deaths) << c.what;
    EXPECT_EQ(p->IsDead(), c.deaths == 1) << c.what;
  }
}

// The first hit leaves -50. The later hit and the Kill() must change neither health nor the
// counts, so a dead part does not report at all, not even a 0.
TEST_F(DamageTest, ADeadPartTakesNothingAndDiesOnce) {
  CountingPart* p = Part(100);
  p->SetDamage(150);
  p->SetDamage(20);
  p->Kill();
  EXPECT_FLOAT_EQ(p->Health, -50);
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(p->deathRuns, 1);
}

// Kill() acts like a hit of exactly the health left: 40 is reported and health ends at 0.
TEST_F(DamageTest, KillReportsTheRemainingHealthThenDies) {
  CountingPart* p = Part(40);
  // `order` is raised before it is stored, so the first listener to run gets 1 and the second 2; a
  // listener that never runs keeps 0.
  int order = 0, reportedAt = 0, diedAt = 0;
  p->OnSetDamageAction.Add([&](float) { reportedAt = ++order; });
  p->OnDeathAction.Add([&] { diedAt = ++order; });
  p->Kill();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FLOAT_EQ(reported[0], 40);
  EXPECT_EQ(p->Health, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(p->deathRuns, 1);
  EXPECT_LT(reportedAt, diedAt);
}

TEST_F(DamageTest, InitialisationFixesTheFullHealthOnce) {
  CountingPart* p = Part(80);
  EXPECT_TRUE(p->IsInited());
  EXPECT_FLOAT_EQ(p->InitHealth(), 80);
  // Health is lowered before initialising again: if the second call were not ignored, the full
  // health would become 20 instead of staying 80.
  p->Health = 20;
  p->InitDamageObject();
  EXPECT_FLOAT_EQ(p->InitHealth(), 80);
  EXPECT_FLOAT_EQ(p->GetClampedDamage(-3), 0);
}

// The record only keeps the largest value until ApplyDamage() hands it over and returns it to 0.
// From 5, 3 and 8 the part gets a single hit of 8, and the second ApplyDamage() finds nothing to
// apply.
TEST_F(DamageTest, RecordAppliesTheLargestCollectedDamageOnce) {
  CountingPart* p = Part(100);
  DamageableObjectData data(p);
  EXPECT_EQ(data.Part(), p);
  data.ApplyDamage();
  EXPECT_TRUE(reported.empty()) << "nothing collected, nothing applied";
  data.TrySetMaxDamage(5);
  data.TrySetMaxDamage(3);
  data.TrySetMaxDamage(8);
  data.ApplyDamage();
  data.ApplyDamage();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FLOAT_EQ(reported[0], 8);
  EXPECT_FLOAT_EQ(data.Damage(), 0);
  // A destroyed part is skipped.
  data.TrySetMaxDamage(4);
  // From here on `p` points to a destroyed part and must not be used. The record has to notice
  // this itself, and it still drops the collected 4, so nothing is left over.
  engine.scene().DestroyImmediate(p->gameObject());
  data.ApplyDamage();
  EXPECT_FLOAT_EQ(data.Damage(), 0);
}

TEST_F(DamageTest, RecordGoesThroughTheKindsOwnDamage) {
  // A moveable part is applied through the virtual slot like any other.
  auto* p = Part<MoveableDO>(10, 4);
  DamageableObjectData data(p);
  // The record collects the raw 9; the part's own cap of 4 applies when the damage is handed over,
  // which takes health from 10 to 6.
  data.TrySetMaxDamage(9);
  data.ApplyDamage();
  EXPECT_FLOAT_EQ(p->Health, 6);
  // The moves add up rather than replace each other: y from the first and x from the second give
  // (0.2, 0.1, 0).
  p->MoveObject({0, 0.1f, 0});
  p->MoveObject({0.2f, 0, 0});
  EXPECT_NEAR(glm::distance(p->transform().localPosition(), Vec3(0.2f, 0.1f, 0)), 0, 1e-6f);
}

TEST_F(DamageTest, LocalCenterPointIsTheMeanOfTheAuthoredMeshOnce) {
  CountingPart* bare = Part(10);
  // Without a mesh there is nothing to average, and the centre falls back to the part's origin.
  EXPECT_EQ(bare->LocalCenterPoint(), Vec3(0));
  EXPECT_EQ(bare->MeshComponent(), nullptr);

  plat::GameObject* o = engine.scene().CreateObject("Lamp");
  auto mesh = std::make_shared<plat::Mesh>();
  // The mean per axis is (0+2+2+0)/4 = 1, (0+0+4+4)/4 = 2 and 6/4 = 1.5. The middle of the
  // bounding box would have z = 3, so these points tell the two apart.
  mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 6}});
  o->AddComponent<plat::MeshFilter>()->SetSharedMesh(mesh);
  auto* lamp = o->AddComponent<CountingPart>();
  EXPECT_EQ(lamp->LocalCenterPoint(), Vec3(1, 2, 1.5f));
  // The same mesh object now averages to (10, 10, 10), so an unchanged answer proves that the
  // first result was kept.
  mesh->SetVertices({{10, 10, 10}});
  EXPECT_EQ(lamp->LocalCenterPoint(), Vec3(1, 2, 1.5f)) << "cached";
}

TEST_F(DamageTest, LampShowsItsShardsOnlyWhenItDies) {
  plat::GameObject* shardsObject = engine.scene().CreateObject("Shards");
  auto* shards = shardsObject->AddComponent<plat::ParticleSystem>();
  plat::GameObject* o = engine.scene().CreateObject("Lamp");
  // Kept inactive until the shards are assigned, because activating the lamp is what switches the
  // shards' object off.
  o->SetActive(false);
  auto* lamp = o->AddComponent<meshparticle>();
  lamp->ShardsParticles = plat::Ref<plat::ParticleSystem>(shards);
  lamp->Health = 10;
  o->SetActive(true);
  EXPECT_FALSE(shardsObject->activeSelf());
  // Half of the 10 health: damage without death must leave the shards hidden. The second hit
  // brings health to exactly 0, which counts as death.
  lamp->SetDamage(5);
  EXPECT_FALSE(shardsObject->activeSelf());
  lamp->SetDamage(5);
  EXPECT_TRUE(shardsObject->activeSelf());
  EXPECT_TRUE(shards->isPlaying());
}

TEST_F(DamageTest, BrokenGlassTakesItsMaterialOrSwitchesTheRendererOff) {
  auto paint = std::make_shared<plat::Material>("Paint");
  auto glass = std::make_shared<plat::Material>("Glass");
  auto broken = std::make_shared<plat::Material>("Broken");
  struct Case {
    bool withBroken;
    const char* what;
  };
  for (const Case c : {Case{true, "with a broken material"}, Case{false, "without one"}}) {
    plat::GameObject* o = engine.scene().CreateObject("Window");
    o->SetActive(false);
    o->AddComponent<plat::MeshFilter>()->SetSharedMesh(plat::meshgen::Box());
    auto* renderer = o->AddComponent<plat::MeshRenderer>();
    renderer->SetSharedMaterials({paint, glass});
    auto* pane = o->AddComponent<GlassDO>();
    pane->Health = 1;
    // Counts from zero, so 1 is the glass slot and the paint in slot 0 must survive the break.
    pane->GlassMaterialIndex = 1;
    pane->Materials = {paint, glass};
    if (c.withBroken) pane->BrokenGlassMaterial = broken;
    o->SetActive(true);
    // The test never assigns Renderer; the pane has to have found the one on its own object.
    EXPECT_EQ(pane->Renderer.get(), renderer) << c.what;
    pane->SetDamage(2);
    if (c.withBroken) {
      ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
      EXPECT_EQ(renderer->sharedMaterials()[0], paint) << c.what;
      EXPECT_EQ(renderer->sharedMaterials()[1], broken) << c.what;
      EXPECT_TRUE(renderer->enabled()) << c.what;
    } else {
      // With no replacement material the pane disappears as a whole, and its material list stays
      // as it was.
      EXPECT_FALSE(renderer->enabled()) << c.what;
      EXPECT_EQ(renderer->sharedMaterials()[1], glass) << c.what;
    }
  }
}

TEST_F(DamageTest, PartJointReadsFromTemplateFields) {
  PartJoint joint;
  struct Context : plat::FieldContext {} ctx;
  // minLimit is left out of the data on purpose: a field that is not given must still read 0
  // afterwards.
  plat::FieldCodec<PartJoint>::Load(joint, {{"hingeAxis", {0, 1, 0}}, {"useLimits", true}, {"maxLimit", 45}}, ctx);
  EXPECT_EQ(joint.hingeAxis, Vec3(0, 1, 0));
  EXPECT_TRUE(joint.useLimits);
  EXPECT_FLOAT_EQ(joint.maxLimit, 45);
  EXPECT_FLOAT_EQ(joint.minLimit, 0);
}

}  // namespace
