// The chasing car's driver on the small track of driving_fixture.h: it binds to its car, takes
// the player's ground layers, and drives only while the player holds the screen.
#include "driving_fixture.h"
#include "drivers/car_follow.h"

namespace {
using namespace drivingtest;

class ChasingCar : public DrivingInput {
 protected:
  plat::GameObject* Spawn() {
    plat::TemplatePtr t = plat::Resources::Load("chasers/Chaser_06");
    plat::GameObject* chaser = plat::Resources::Instantiate(*t, level->gameObject());
    chaser->transform().SetPosition({0, 0.125f, -6});
    return chaser;
  }
};

TEST_F(ChasingCar, BindsItselfAndFollowsThePlayersCar) {
  plat::GameObject* chaser = Spawn();
  Frames(2);
  auto* follow = chaser->GetComponent<CarFollow>();
  ASSERT_NE(follow, nullptr);
  EXPECT_TRUE(follow->IsInitialized);
  EXPECT_EQ(chaser->GetComponent<CarController>()->CarControl(), static_cast<ICarControl*>(follow));
  EXPECT_EQ(follow->COMLayerMask, driver->COMLayerMask);
  EXPECT_EQ(follow->Followed(), car);
  // Its aim marker sits on the followed car.
  EXPECT_LT(glm::length(follow->m_Target->transform().position() - car->transform().position()), 1e-3f);
}

TEST_F(ChasingCar, DrivesOnlyWhileThePlayerHoldsAndNeverPullsTheHandbrake) {
  plat::GameObject* chaser = Spawn();
  CarFollow* driverOfChaser = chaser->GetComponent<CarFollow>();
  Frames(60);
  const float startZ = chaser->transform().position().z;
  EXPECT_EQ(driverOfChaser->Acceleration(), 0);
  Fingers(1);
  Frames(180);
  EXPECT_GT(driverOfChaser->Acceleration(), 0);
  EXPECT_GT(chaser->transform().position().z, startZ + 3);
  EXPECT_FALSE(driverOfChaser->HandBrake());
  Fingers(0);
  Frames(1);
  EXPECT_EQ(driverOfChaser->Acceleration(), 0);
  EXPECT_FALSE(driverOfChaser->HandBrake());
  // Off the driving screen a slow chaser freezes.
  M_Menu::SelectedSN00 = 14;
  Frames(600);
  EXPECT_TRUE(chaser->GetComponent<plat::Rigidbody>()->isKinematic());
}

TEST_F(ChasingCar, WithoutThePlayersDriverItWarnsOnce) {
  levelManager->CurrentCar.reset();
  plat::Log::ClearEntries();
  Spawn();
  Frames(2);
  int warnings = 0;
  for (const auto& e : plat::Log::Entries()) {
    if (e.message.find("Chasing car without a player's car") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
