// The patch under a car: where it lies, how it turns with the car and the ground, how it fades
// with height, and that it goes where the ground does.
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/contact_shadow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace {

using plat::Vec3;

// Measures the distance between the two points, so 1e-4 bounds the error over all three axes
// together. The message prints just the actual value.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << ": " << a.x << " " << a.y << " " << a.z;
}

// Alpha falls linearly from the strength 0.6 at the ground to zero at the fade height 2.5: half
// way up, 0.6 * (1 - 1.25 / 2.5) = 0.3, and at 0.5 it is 0.6 * 0.8 = 0.48. A negative height
// counts as zero, so the patch never gets darker than its strength.
TEST(ContactShadow, LiesOnTheGroundTurnedWithTheCarAndFadesWithHeight) {
  const Vec3 slope = glm::normalize(Vec3(0, 1, -0.3f));
  struct Case {
    const char* what;
    Vec3 normal;
    float height;
    Vec3 forward;
    bool shown;
    float alpha;
  } cases[] = {
      {"standing on flat road", {0, 1, 0}, 0.0f, {1, 0, 0}, true, 0.6f},
      {"half way up", {0, 1, 0}, 1.25f, {0, 0, 1}, true, 0.3f},
      {"suspension pressed below the origin", {0, 1, 0}, -0.1f, {0, 0, 1}, true, 0.6f},
      {"at the fade height", {0, 1, 0}, 2.5f, {0, 0, 1}, false, 0},
      {"nose up a slope", slope, 0.0f, {0, 0.3f, 1}, true, 0.6f},
      {"standing on its nose", {0, 1, 0}, 0.5f, {0, -1, 0}, true, 0.48f},
      {"a hit without a normal", {0, 0, 0}, 0.0f, {0, 0, 1}, true, 0.6f},
  };
  for (const Case& c : cases) {
    const Vec3 ground(3, 1, -2);
    const ContactShadow::Pose pose = ContactShadow::Place(ground, c.normal, c.height, c.forward, 0.6f, 2.5f, 0.03f);
    ASSERT_EQ(pose.shown, c.shown) << c.what;
    // A hidden pose promises nothing else, so its alpha, position and rotation are not checked.
    if (!c.shown) continue;
    EXPECT_NEAR(pose.alpha, c.alpha, 1e-4f) << c.what;
    // A hit without a normal is expected to lie flat, as on level ground. Normalising the zero
    // vector here would give NaN.
    const Vec3 up = glm::length(c.normal) > 0 ? glm::normalize(c.normal) : Vec3(0, 1, 0);
    ExpectNear(pose.position, ground + up * 0.03f, c.what);
    // The quad's up is the ground's, and its length runs along the car wherever the car's
    // heading is not straight into the ground.
    ExpectNear(pose.rotation * Vec3(0, 1, 0), up, c.what);
    const Vec3 along = pose.rotation * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(along, up), 0.0f, 1e-4f) << c.what;
    // Takes out the part of the heading along the normal. For the car on its nose nothing is left,
    // so the heading check below is skipped while the right angle to the ground is still checked.
    const Vec3 flatForward = c.forward - up * glm::dot(c.forward, up);
    if (glm::length(flatForward) > 1e-3f) EXPECT_GT(glm::dot(along, glm::normalize(flatForward)), 0.999f) << c.what;
  }
}

class ContactShadowScene : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    plat::GameObject* road = engine.scene().CreateObject("Road");
    road->SetLayer(plat::Layers::NameToLayer("Road"));
    // The box is one unit thick and centred at -0.5, so the road's top lies at y = 0 and its width
    // runs from x = -3 to 3.
    road->transform().SetPosition({0, -0.5f, 0});
    road->AddComponent<plat::BoxCollider>()->size = {6, 1, 20};
    car = engine.scene().CreateObject("Car");
    car->SetLayer(plat::Layers::NameToLayer("Vehicle"));
    // The car's own body must not catch the ray.
    car->AddComponent<plat::BoxCollider>()->center = {0, 0.6f, 0};
    shadow = car->AddComponent<ContactShadow>();
  }
  void Frame() { engine.Frame(0.02f); }
  // Declared before the physics world, which is built on it, so the engine is constructed first
  // and destroyed last.
  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  plat::GameObject* car = nullptr;
  ContactShadow* shadow = nullptr;
};

TEST_F(ContactShadowScene, FollowsTheCarOverTheRoadAndGoesWhereTheRoadEnds) {
  // The quarter turn points the car along +x, so a patch that ignored the heading would fail the
  // forward check.
  car->transform().SetPositionAndRotation({1, 0.1f, 2}, glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  Frame();
  plat::GameObject* patch = shadow->shadowObject();
  ASSERT_NE(patch, nullptr);
  EXPECT_TRUE(patch->activeSelf());
  EXPECT_EQ(patch->parent(), nullptr) << "kept out of the car's meshes";
  ExpectNear(patch->transform().position(), {1, 0.03f, 2}, "under the car on the road's top");
  ExpectNear(patch->transform().forward(), car->transform().forward(), "turned with the car");
  EXPECT_NEAR(shadow->pose().alpha, shadow->Strength * (1 - 0.1f / shadow->FadeHeight), 1e-4f);

  car->transform().SetPosition({20, 0.1f, 2});  // beside the road, over nothing
  Frame();
  EXPECT_FALSE(patch->activeSelf());
  // Back over the road the same patch object must come on again; the pointer taken above is still
  // the one checked.
  car->transform().SetPosition({0, 0.1f, -3});
  Frame();
  EXPECT_TRUE(patch->activeSelf());
}

TEST_F(ContactShadowScene, GoesWithTheCar) {
  Frame();
  // Read again after the car is destroyed, when a plain pointer could not tell whether the patch
  // still exists.
  plat::Ref<plat::GameObject> patch(shadow->shadowObject());
  ASSERT_TRUE(patch);
  engine.scene().Destroy(car);
  Frame();
  EXPECT_FALSE(patch) << "the patch outlived its car";
}

}  // namespace
