// The centre-of-mass and tint components of a car template.
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "presets_fixture.h"
#include "vehicle/car_settings_color.h"
#include "vehicle/car_settings_com.h"

namespace presets_test {
namespace {

using BodyTweaksTest = PresetsTest;

// Spawns small templates, runs frames and reads back what the components left behind: a centre of
// mass on the physics body, an error and a removed component where there is no body, and a colour
// in shared materials. The values land during a frame and not at spawn, so each test calls Frames
// before it checks.
TEST_F(BodyTweaksTest, CentreOfMassMovesOnTheFirstFrame) {
  Json node = {{"name", "Body"},
               {"components",
                {{{"type", "Rigidbody"}, {"mass", 800}},
                 {{"type", "BoxCollider"}, {"size", {2, 1, 4}}},
                 {{"type", "SetCOMRB"}, {"ComPos", {0, -0.4, 0.3}}}}}};
  plat::GameObject* o = Spawn(node);
  auto* body = o->GetComponent<plat::Rigidbody>();
  Frames(1);
  EXPECT_NEAR(glm::distance(body->centerOfMass(), plat::Vec3(0, -0.4f, 0.3f)), 0, 1e-6);
  EXPECT_NE(o->GetComponent<SetCOMRB>(), nullptr);
}

TEST_F(BodyTweaksTest, CentreOfMassWithoutABodyIsReportedAndRemoved) {
  Json node = {{"name", "Prop"}, {"components", {{{"type", "SetCOMRB"}, {"ComPos", {0, 1, 0}}}}}};
  plat::GameObject* o = Spawn(node);
  Frames(2);
  EXPECT_TRUE(LogHas("[Prop]"));
  EXPECT_TRUE(LogHas("no physics body"));
  EXPECT_EQ(o->GetComponent<SetCOMRB>(), nullptr);
}

TEST_F(BodyTweaksTest, TintChangesTheSharedMaterialsThemselves) {
  Json node = {{"name", "Car"},
               {"components",
                {{{"type", "CarColor"}, {"Color", "#ff8000"}, {"Materials", {"TintTestPaint", "TintTestTrim"}}}}}};
  // Fetched before the spawn, so the new colour shows up here only if the tint writes into the
  // named material itself and not into a copy.
  plat::MaterialPtr paint = plat::Material::Named("TintTestPaint");
  plat::MaterialPtr untouched = plat::Material::Named("TintTestOther");
  Spawn(node);
  Frames(1);
  EXPECT_NEAR(paint->color.r, 1.0f, 1e-3);
  // The hex pair 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(paint->color.g, 128.0f / 255.0f, 1e-3);
  EXPECT_NEAR(paint->color.b, 0.0f, 1e-3);
  EXPECT_NEAR(plat::Material::Named("TintTestTrim")->color.g, 128.0f / 255.0f, 1e-3);
  EXPECT_NEAR(untouched->color.g, 1.0f, 1e-6);
}

}  // namespace
}  // namespace presets_test
