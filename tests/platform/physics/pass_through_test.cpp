// Bodies told to pass through each other (a part knocked off a car, glass splinters past it):
// the pair lasts as long as both bodies, and nothing of it is left once one of them is gone.
#include "physics_fixture.h"

namespace plat::testing {
namespace {

class PassThroughTest : public PhysicsTest {
 protected:
  PassThroughTest() {
    Ground();
    car = Box("Car", {0, 0.5f, 0}, 1000, {2, 1, 2})->GetComponent<Rigidbody>();
    world.Flush();
  }

  // A small box let go above the car; after a second it rests on the car's roof (y 1.25) or,
  // passing through, on the ground (y 0.25).
  GameObject* Dropped(const char* name) { return Box(name, {0, 3, 0}, 1, {0.5f, 0.5f, 0.5f}); }
  static bool RestsOnTheCar(const GameObject* o) { return o->transform().position().y > 1.0f; }

  Rigidbody* car = nullptr;
};

// Splinters that passed through the car are destroyed; bodies made after them, at whatever
// addresses the heap hands out again, hit the car as any body does.
TEST_F(PassThroughTest, BodiesMadeAfterIgnoredOnesAreGoneStillHitTheCar) {
  for (int i = 0; i < 20; ++i) {
    GameObject* splinter = Dropped("Splinter");
    world.Flush();
    ASSERT_TRUE(splinter->GetComponent<Rigidbody>()->IgnoreCollisionWith(*car));
    Steps(2);
    engine.scene().DestroyImmediate(splinter);
  }
  std::vector<GameObject*> later;
  for (int i = 0; i < 5; ++i) {
    later.push_back(Dropped("Piece"));
    Steps(60);
  }
  for (const GameObject* piece : later) EXPECT_TRUE(RestsOnTheCar(piece)) << piece->transform().position().y;
}

TEST_F(PassThroughTest, APairOutlastsEitherBodyBeingDisabledAndEnabledAgain) {
  GameObject* part = Dropped("Part");
  world.Flush();
  Rigidbody* body = part->GetComponent<Rigidbody>();
  ASSERT_TRUE(body->IgnoreCollisionWith(*car));
  body->SetEnabled(false);
  body->SetEnabled(true);
  car->SetEnabled(false);
  car->SetEnabled(true);
  Steps(60);
  EXPECT_FALSE(RestsOnTheCar(part)) << part->transform().position().y;
  EXPECT_TRUE(body->IgnoresCollisionWith(*car));
  EXPECT_TRUE(car->IgnoresCollisionWith(*body));
}

TEST_F(PassThroughTest, OneCallUndoesAPairSetTwice) {
  GameObject* part = Dropped("Part");
  world.Flush();
  Rigidbody* body = part->GetComponent<Rigidbody>();
  ASSERT_TRUE(body->IgnoreCollisionWith(*car));
  ASSERT_TRUE(car->IgnoreCollisionWith(*body));
  ASSERT_TRUE(body->IgnoreCollisionWith(*car, false));
  Steps(60);
  EXPECT_TRUE(RestsOnTheCar(part)) << part->transform().position().y;
  EXPECT_FALSE(car->IgnoresCollisionWith(*body));
}

TEST_F(PassThroughTest, ACarDestroyedFirstLeavesItsPartsNothingToPointAt) {
  GameObject* part = Dropped("Part");
  world.Flush();
  Rigidbody* body = part->GetComponent<Rigidbody>();
  ASSERT_TRUE(body->IgnoreCollisionWith(*car));
  engine.scene().DestroyImmediate(car->gameObject());
  // The part's own list must not keep the destroyed car (a sanitizer build reads it here).
  GameObject* newCar = Box("NewCar", {0, 0.5f, 0}, 1000, {2, 1, 2});
  Steps(60);
  EXPECT_TRUE(RestsOnTheCar(part)) << part->transform().position().y;
  EXPECT_FALSE(body->IgnoresCollisionWith(*newCar->GetComponent<Rigidbody>()));
}

}  // namespace
}  // namespace plat::testing
