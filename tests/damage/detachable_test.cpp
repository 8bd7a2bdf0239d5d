// Detachable parts: the loosening budget, parts that never come loose, hanging on a hinge and
// falling off, the car's lost mass, and the lamp that dies with its door.
#include <gtest/gtest.h>

#include "damage/damageable_object.h"
#include "damage/detachable_object.h"
#include "flow/pieces/level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// Each test gets its own engine, physics world and a weightless car of mass 1000. Door() hangs a
// part on that car, and Frames() steps the engine by 0.02 s. Tests set a part's fields between
// Door() and the first Frames() call, then loosen it by hits or by SetAsLoose().
class DetachableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and the log are static and outlive a test's engine, so each test clears what the
    // one before left behind.
    plat::Time::Reset();
    plat::Log::ClearEntries();
    car = engine.scene().CreateObject("Car");
    car->transform().SetPosition({0, 5, 0});
    car->AddComponent<plat::BoxCollider>()->size = {2, 1, 4};
    body = car->AddComponent<plat::Rigidbody>();
    body->SetMass(1000);
    // Nothing lies under the car, so with gravity on it would drop away while parts hang from it.
    body->SetUseGravity(false);
  }
  // Builds a part on the car's +x side. The door's centre at 1.05 is just past the car's half
  // width of 1. Passing false for the hinge leaves Joints empty, which makes a part that nothing
  // holds once it is loose.
  DetachableObject* Door(float looseForce, bool withHinge = true) {
    plat::GameObject* door = engine.scene().CreateObject("Door", car);
    door->transform().SetLocalPosition({1.05f, 0, 0});
    auto* collider = door->AddComponent<plat::BoxCollider>();
    collider->size = {0.05f, 0.8f, 1.2f};
    // Starts switched off, so that finding it on after SetAsLoose() proves that loosening did it.
    collider->SetEnabled(false);
    auto* part = door->AddComponent<DetachableObject>();
    part->LooseForce = looseForce;
    if (withHinge) {
      PartJoint j;
      // Half of the 1.2 length puts the anchor on the door's front edge, and the vertical axis
      // lets it swing like a real door.
      j.hingeAnchor = {0, 0, 0.6f};
      j.hingeAxis = {0, 1, 0};
      part->Joints.push_back(j);
    }
    return part;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02f);
  }
  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  plat::GameObject* car = nullptr;
  plat::Rigidbody* body = nullptr;
};

// With the budget, hits add up: 0.4 + 0.4 = 0.8 holds, and 0.3 more makes 1.1, past the threshold
// of 1. Without it each hit stands alone, so 0.5 does nothing while exactly 1.0 is enough.
TEST_F(DetachableTest, HitsWearTheBudgetOrMustReachTheThreshold) {
  struct Case {
    const char* what;
    float looseForce;
    bool useBudget;
    std::vector<float> hits;
    int looseAfter;  // hits until loose, 0 for never
  } cases[] = {
      {"budget used up on the third hit", 1, true, {0.4f, 0.4f, 0.3f}, 3},
      {"without a budget small hits never loosen", 1, false, {0.4f, 0.4f, 0.3f}, 0},
      {"without a budget one hit of the threshold does", 1, false, {0.5f, 1.0f}, 2},
      {"a negative threshold never comes loose", -1, true, {5, 50, 500}, 0},
  };
  for (const Case& c : cases) {
    DetachableObject* part = Door(c.looseForce);
    part->UseLoseHealth = c.useBudget;
    Frames(1);
    int looseAt = 0;
    for (size_t i = 0; i < c.hits.size(); ++i) {
      part->SetDamageForce(c.hits[i]);
      // Keeps the first loosening hit only, counted from one, so 0 is left free to mean never.
      if (part->IsLoose() && !looseAt) looseAt = int(i) + 1;
    }
    EXPECT_EQ(looseAt, c.looseAfter) << c.what;
  }
}

TEST_F(DetachableTest, LoosePartHangsOnItsHingeAndTheCarIsLighter) {
  DetachableObject* part = Door(1);
  part->Mass = 0.1f;
  Frames(1);
  part->SetAsLoose();
  // The part's 0.1 comes off the car's 1000 inside the SetAsLoose() call, as no frame has run
  // since.
  EXPECT_NEAR(body->mass(), 999.9f, 1e-3f);
  ASSERT_NE(part->RB(), nullptr);
  ASSERT_NE(part->Hinge(), nullptr);
  EXPECT_EQ(part->Hinge()->connectedBody.get(), body);
  EXPECT_TRUE(part->GetComponent<plat::BoxCollider>()->enabled());
  Frames(10);
  EXPECT_TRUE(part->IsLoose());
  EXPECT_FALSE(part->IsDetached()) << "still hanging close to its hinge point";
}

// Loosening and falling off are separate steps: the call only marks the part loose, and the next
// frame detaches it and switches the component off.
TEST_F(DetachableTest, PartWithoutHingeFallsOffOnTheNextFrame) {
  DetachableObject* part = Door(1, false);
  Frames(1);
  part->SetAsLoose();
  EXPECT_FALSE(part->IsDetached());
  Frames(1);
  EXPECT_TRUE(part->IsDetached());
  EXPECT_FALSE(part->enabled());
}

// No hit is given here. Zero means loose at once, unlike a negative threshold, which means never.
TEST_F(DetachableTest, ZeroThresholdIsLooseFromTheStart) {
  DetachableObject* part = Door(0);
  Frames(1);
  EXPECT_TRUE(part->IsLoose());
}

TEST_F(DetachableTest, PartDrawnOffItsHingeIsDetached) {
  DetachableObject* part = Door(1);
  Frames(1);
  part->SetAsLoose();
  Frames(1);
  // Far from where it hung: the hinge point on the car and the part's anchor are apart.
  part->RB()->SetPosition(car->transform().position() + plat::Vec3(4, 0, 0));
  // The part hung at x 1.05 and now sits at 4, so the two hinge points are about 2.95 apart.
  Frames(2);
  EXPECT_TRUE(part->IsDetached());
}

TEST_F(DetachableTest, LampOnADoorDiesTheFrameAfterTheDoorComesLoose) {
  DetachableObject* part = Door(1);
  plat::GameObject* lampNode = engine.scene().CreateObject("Lamp", part->gameObject());
  auto* lamp = lampNode->AddComponent<DamageableObject>();
  // The lamp takes no damage of its own in this test, so its death can only come from the door.
  lamp->Health = 15;
  Frames(1);
  part->SetAsLoose();
  EXPECT_FALSE(lamp->IsDead());
  Frames(1);
  EXPECT_TRUE(lamp->IsDead());
  EXPECT_TRUE(part->ChildsIsDestroyed);
}

// No M_Level holds the level here, as when a retry has cleared it before the old level goes.
TEST_F(DetachableTest, PartsLetGoStayInTheirLevelAndGoWithIt) {
  plat::GameObject* level = engine.scene().CreateObject("Car_00_Level_2");
  level->AddComponent<Level>();
  // The car must be under the level before its parts loosen, since the level is where they are
  // expected to end up.
  car->transform().SetParent(&level->transform(), true);
  DetachableObject* hanging = Door(1);
  DetachableObject* falling = Door(1, false);
  Frames(1);
  hanging->SetAsLoose();
  falling->SetAsLoose();
  Frames(2);
  ASSERT_TRUE(falling->IsDetached());
  // The hinged part leaves the car's hierarchy as well, although its joint still ties it to the
  // car.
  EXPECT_EQ(hanging->gameObject()->parent(), level);
  EXPECT_EQ(falling->gameObject()->parent(), level);

  // These references read as null once their object is gone, where plain pointers would dangle
  // after Destroy().
  plat::Ref<plat::GameObject> hangingRef(hanging->gameObject()), fallingRef(falling->gameObject());
  engine.scene().Destroy(level);
  Frames(1);
  EXPECT_EQ(hangingRef.get(), nullptr);
  EXPECT_EQ(fallingRef.get(), nullptr);
}

}  // namespace
