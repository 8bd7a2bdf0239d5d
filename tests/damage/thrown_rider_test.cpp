// The rider in a truck's bed: she stands posed while she rides; once she is knocked loose and
// lands in the level she is a ragdoll of six falling bodies.
#include <gtest/gtest.h>

#include "damage/damageable_object.h"
#include "damage/detachable_object.h"
#include "damage/spectators.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources/resources.h"

namespace {

// Works on the object tree alone, with no physics world. The rider swaps pose for ragdoll in the
// frame after her parent becomes an object with a Level, and Checked() then stays set, so the swap
// isn't repeated.
TEST(ThrownRider, TurnsToARagdollTheFirstTimeItsParentIsTheLevelAndOnlyThen) {
  plat::Time::Reset();
  plat::Engine engine;
  plat::Scene& scene = engine.scene();
  plat::GameObject* car = scene.CreateObject("Car");
  plat::GameObject* rider = scene.CreateObject("Rider", car);
  plat::GameObject* pose = scene.CreateObject("Pose", rider);
  plat::GameObject* ragdoll = scene.CreateObject("Ragdoll", rider);
  ragdoll->SetActive(false);
  auto* thrown = rider->AddComponent<womanThrow>();
  thrown->animation = pose;
  thrown->ragdoll = ragdoll;
  plat::GameObject* levelRoot = scene.CreateObject("Level");
  // The Level component is there from the start, so the first frame shows that a level merely
  // existing isn't enough while her parent is the car.
  levelRoot->AddComponent<Level>();

  engine.Frame(0.02f);
  EXPECT_TRUE(pose->activeSelf()) << "riding on the car she stands";
  EXPECT_FALSE(ragdoll->activeSelf());
  rider->transform().SetParent(&levelRoot->transform(), true);
  engine.Frame(0.02f);
  EXPECT_TRUE(thrown->Checked());
  EXPECT_FALSE(pose->activeSelf());
  EXPECT_TRUE(ragdoll->activeSelf());
  // Once is enough: put back together by hand, she stays as she is.
  pose->SetActive(true);
  // The pose was switched on by hand. Had the swap run again, this frame would have hidden it.
  engine.Frame(0.02f);
  EXPECT_TRUE(pose->activeSelf());
}

// Follows the whole chain on a real truck template: two knocks use up the part's budget, the part
// detaches and moves under the current level, and that new parent turns the rider into a ragdoll.
TEST(ThrownRider, TheTrucksRiderKnockedLooseFallsIntoTheLevelAsARagdoll) {
  plat::Time::Reset();
  plat::Layers::ResetNames();
  // The content directory is static, so the old value is put back at the end for tests that run
  // later.
  const std::string saved = plat::Resources::ContentDir();
  plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
  // Must be set before the truck is loaded and built, so that layer names in its template can be
  // turned into layer numbers.
  plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
  {
    // The inner scope destroys the world and the engine before the content directory is restored.
    plat::Engine engine;
    plat::PhysicsWorld world{engine};
    plat::Scene& scene = engine.scene();
    auto* levels = scene.CreateObject("M_Level")->AddComponent<M_Level>();
    // Keeps the level manager from building a level of its own beside the one made here.
    levels->IsWorkingCreateLevel = true;
    plat::GameObject* levelRoot = scene.CreateObject("Level");
    // Names the level that loose parts are moved into, checked below through the rider's parent.
    levels->CurrentLevel = levelRoot->AddComponent<Level>();
    plat::TemplatePtr truck = plat::Resources::Load("cars/Car_01");
    ASSERT_TRUE(truck);
    plat::GameObject* car = plat::Resources::Instantiate(*truck, levelRoot);
    car->transform().SetPosition({0, 5, 0});
    car->GetComponent<plat::Rigidbody>()->SetKinematic(true);  // she falls; the truck stays put
    engine.Frame(1.0f / 120);

    plat::Transform* riderNode = car->transform().Find("Body/Passenger");
    ASSERT_NE(riderNode, nullptr);
    plat::GameObject* rider = riderNode->gameObject();
    auto* part = rider->GetComponent<DetachableObject>();
    auto* thrown = rider->GetComponent<womanThrow>();
    ASSERT_NE(part, nullptr);
    ASSERT_NE(thrown, nullptr);
    part->SetDamageForce(3);
    EXPECT_FALSE(part->IsLoose()) << "a light knock leaves her riding";
    // The same force again tips the sum: 3 alone holds, 3 + 3 = 6 doesn't, so her limit lies above
    // 3 and no higher than 6.
    part->SetDamageForce(3);
    EXPECT_TRUE(part->IsLoose());
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 120);
    EXPECT_TRUE(part->IsDetached()) << "no hinge holds her";
    EXPECT_EQ(rider->parent(), levelRoot);
    ASSERT_TRUE(thrown->Checked());
    plat::GameObject* ragdoll = thrown->ragdoll.get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(thrown->animation->activeSelf());
    plat::GameObject* torso = ragdoll->transform().Find("Body")->gameObject();
    // Taken once the ragdoll is active, so the drop is measured from where it began to fall.
    const float startY = torso->transform().position().y;
    // The truck drives on from under her.
    car->GetComponent<plat::Rigidbody>()->SetPosition({10, 5, 0});
    // 60 frames are half a second. Free fall under earth gravity covers about 1.2 units in that
    // time, well over the 0.5 asked for.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 120);
    auto* torsoBody = torso->GetComponent<plat::Rigidbody>();
    ASSERT_NE(torsoBody, nullptr);
    EXPECT_FALSE(torsoBody->isKinematic());
    EXPECT_LT(torso->transform().position().y, startY - 0.5f) << "the ragdoll falls";
  }
  plat::Resources::SetContentDir(saved);
}

}  // namespace
