// Enemy cars on the small track of driving_fixture.h: frozen until the bonus run, the launch
// onto the centre line, the look-ahead that grows with the player's speed, slow motion and the
// take-over of the player's car, and the crash.
#include "bonus/bonus_level_controller.h"
#include "driving_fixture.h"
#include "drivers/enemy_car_behaviour.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/tween/tween_manager.h"

namespace {
using namespace drivingtest;

// The tests put one enemy on the fixture's level, then either run engine frames or call the
// enemy's Step and contact handlers by hand, and read back its fields, the two rigid bodies and
// the global clock. Time scale, fixed step and tweens are shared by the whole process, so SetUp
// and TearDown both reset them; a test that ended in slow motion would otherwise slow the next
// one.
class EnemyCar : public DrivingInput {
 protected:
  void SetUp() override {
    plat::TweenManager::Instance().Clear();
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
    DrivingInput::SetUp();
    plat::Time::SetTimeScale(1);
    plat::Time::SetFixedDeltaTime(0.02f);
    enemyObject = engine.scene().CreateObject("EnemyCar", level->gameObject());
    // Starts on a layer other than the one the first test expects, so the change has to come from
    // the behaviour.
    enemyObject->SetLayer(plat::Layers::NameToLayer("Vehicle"));
    // Two units off the centre line and turned to face -z, so the launch has both a position and a
    // heading to correct.
    enemyObject->transform().SetPosition({2, 0.6f, 30});
    enemyObject->transform().SetRotation(plat::math::FromEuler(0, 180, 0));
    enemyObject->AddComponent<plat::Rigidbody>()->SetMass(1100);
    auto* box = enemyObject->AddComponent<plat::BoxCollider>();
    box->size = {1.8f, 1.1f, 4.2f};
    enemy = enemyObject->AddComponent<EnemyCarBehaviour>();
    // The layer change and the freeze must be done after these two frames: the first test checks
    // both without running one of its own.
    Frames(2);
  }
  void TearDown() override {
    plat::TweenManager::Instance().Clear();
    plat::Time::SetTimeScale(1);
    plat::Time::SetFixedDeltaTime(0.02f);
  }
  plat::Collider* PlayerCollider() { return car->GetComponent<plat::BoxCollider>(); }

  plat::GameObject* enemyObject = nullptr;
  EnemyCarBehaviour* enemy = nullptr;
};

TEST_F(EnemyCar, LeavesTheVehicleLayerAndWaitsFrozenUntilTheRun) {
  EXPECT_EQ(enemyObject->layer(), plat::Layers::NameToLayer("BonusLevelEnemyCar"));
  EXPECT_TRUE(enemy->_rigidbody->isKinematic());
  Frames(60);
  EXPECT_FLOAT_EQ(enemyObject->transform().position().y, 0.6f);
  EXPECT_FLOAT_EQ(enemyObject->transform().position().x, 2);
  EXPECT_FALSE(enemy->_gameStarted);
}

TEST_F(EnemyCar, LaunchesOnceOntoTheCentreLineTowardPlusZ) {
  game->BonusLevelStarted = true;
  Frames(1);
  EXPECT_TRUE(enemy->_gameStarted);
  EXPECT_FALSE(enemy->_rigidbody->isKinematic());
  EXPECT_NEAR(enemyObject->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(enemy->_rigidbody->velocity().z, 15, 0.2);
  EXPECT_NEAR(enemy->_rigidbody->velocity().x, 0, 1e-3);
  EXPECT_GT(glm::dot(enemyObject->transform().forward(), Vec3(0, 0, 1)), 0.999f);
  // Still 15 after thirty more frames: the launch speed is neither lost nor added a second time.
  Frames(30);
  EXPECT_NEAR(enemy->_rigidbody->velocity().z, 15, 0.5);
}

TEST_F(EnemyCar, LookAheadReachesFurtherWithThePlayersSpeedUpToThirty) {
  struct Case {
    float speed, z;
  };
  // A third of the speed, capped at 30: 60 gives 20, 90 gives 30, and 120 would give 40 but stays
  // at 30.
  for (Case c : {Case{0, 0}, Case{60, 20}, Case{90, 30}, Case{120, 30}}) {
    EXPECT_FLOAT_EQ(EnemyCarBehaviour::LookAheadZ(c.speed), c.z) << c.speed;
  }
  body->SetKinematic(false);
  body->SetVelocity({0, 0, 60});
  // Stepped by hand, so no engine frame can change the speed of 60 before it is read; 60 / 3 puts
  // the centre 20 ahead.
  enemy->Step(1.0f / 120);
  EXPECT_NEAR(enemy->_triggerCollider->center.z, 20, 0.5);
  EXPECT_FLOAT_EQ(enemy->_triggerCollider->center.y, 2);
}

TEST_F(EnemyCar, ThePlayerEnteringTheVolumeSlowsTheGameAndLosesItsDriver) {
  M_Menu::SelectedSN00 = 14;
  enemy->OnTriggerEnter(*PlayerCollider());
  EXPECT_TRUE(enemy->_slowMotionStarted);
  EXPECT_FALSE(enemy->_triggerCollider->enabled());
  // No frame has run yet, so the handbrake and the cut throttle must come from the trigger call
  // itself.
  EXPECT_TRUE(driver->HandBrake());
  EXPECT_EQ(driver->Acceleration(), 0);
  Frames(120);
  EXPECT_EQ(car->GetComponent<UserInput>(), nullptr);
  EXPECT_EQ(car->GetComponent<plat::WaypointProgressTracker>(), nullptr);
  EXPECT_FLOAT_EQ(plat::Time::timeScale(), 0.05f);
  // The fixed step shrinks with the time scale: 0.02 x 0.05 = 0.001.
  EXPECT_NEAR(plat::Time::fixedDeltaTime(), 0.001f, 1e-6);
  // A second entry changes nothing; tearing the enemy down gives normal speed back.
  enemy->OnTriggerEnter(*PlayerCollider());
  Frames(2);
  EXPECT_FLOAT_EQ(plat::Time::timeScale(), 0.05f);
  enemyObject->SetActive(false);
  EXPECT_FLOAT_EQ(plat::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(plat::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(EnemyCar, AnEnemyNeverReachedLeavesTheGameAtNormalSpeed) {
  game->BonusLevelStarted = true;
  Frames(60);
  EXPECT_FLOAT_EQ(plat::Time::timeScale(), 1);
}

TEST_F(EnemyCar, CrashHandsTheSpeedOnAndKeepsATenthOfThePlayersSpeed) {
  auto* controller = engine.scene().CreateObject("BonusLevelController")->AddComponent<BonusLevelController>();
  body->SetKinematic(false);
  body->SetVelocity({0, 0, 20});
  plat::Collision hit;
  hit.gameObject = car;
  hit.collider = PlayerCollider();
  hit.rigidbody = body;
  enemy->OnCollisionEnter(hit);
  EXPECT_TRUE(enemy->_crashed);
  // The speed must be taken before the body is slowed; read afterwards it would be 2, not 20.
  EXPECT_NEAR(controller->CrashSpeed, 20, 1e-3);
  EXPECT_NEAR(glm::length(body->velocity()), 2, 1e-3);
  EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 100);
  // Only the first contact counts.
  body->SetVelocity({0, 0, 5});
  enemy->OnCollisionEnter(hit);
  // Handling the second hit as well would leave 5 here and 0.5 on the body.
  EXPECT_NEAR(controller->CrashSpeed, 20, 1e-3);
  EXPECT_NEAR(glm::length(body->velocity()), 5, 1e-3);
}

}  // namespace
