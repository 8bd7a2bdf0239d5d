// The player's driving input on the small track of driving_fixture.h.
#include "driving_fixture.h"

namespace {
using namespace drivingtest;

// The tests drive the player's input in two ways: Fingers and Frames run the whole engine, while
// ControlStep and Tick are called directly with a chosen time step and finger count to check one
// rule without an engine frame in between. Results are read from the driver, the car controller,
// the body and the level's fail flag. M_Menu::SelectedSN00 decides whether the car is driven or
// coasts. A second fixture repeats the drive with a truck and its trailer, and the last tests
// cover the set-up of the touch service with engines of their own.
TEST_F(DrivingInput, BindsToTheCarAndDrivesIt) {
  EXPECT_TRUE(driver->IsInitialized);
  EXPECT_EQ(controller->CarControl(), static_cast<ICarControl*>(driver));
  EXPECT_EQ(driver->m_Target.get(), tracker->target.get());
  // Something that is not a car cannot be driven.
  EXPECT_FALSE(driver->Initialize(nullptr));
}

TEST_F(DrivingInput, AtRestWithoutAFingerTheHandbrakeIsOn) {
  EXPECT_TRUE(driver->HandBrake());
  EXPECT_EQ(driver->Acceleration(), 0);
  EXPECT_EQ(driver->BrakeReverse(), 0);
  EXPECT_LT(controller->CurrentSpeed(), 0.2f);
}

TEST_F(DrivingInput, FirstHeldFrameKeepsTheHandbrakeThenReleasesIt) {
  Fingers(1);
  Frames(1);
  // Throttle comes one frame before the handbrake lets go, so both are on in this frame.
  EXPECT_TRUE(driver->HandBrake());
  EXPECT_GT(driver->Acceleration(), 0);
  Frames(1);
  EXPECT_FALSE(driver->HandBrake());
  EXPECT_GT(driver->Acceleration(), 0);
}

TEST_F(DrivingInput, HoldingDrivesAlongTheRoadAndLiftingBrakesAtOnce) {
  Fingers(1);
  Frames(240);
  const float held = controller->CurrentSpeed();
  EXPECT_GT(held, 4);
  EXPECT_GT(car->transform().position().z, 6);
  EXPECT_NEAR(car->transform().position().x, 0, 0.3);
  EXPECT_GE(controller->CurrentGear(), 1);
  // A metre right of the road line as the finger lifts: the steering still turns back to it.
  body->SetPosition(body->position() + Vec3(1, 0, 0));
  Fingers(0);
  Frames(1);
  EXPECT_EQ(driver->Acceleration(), 0);
  EXPECT_TRUE(driver->HandBrake());
  // Negative steering is to the left, the way back from x = 1 to the line at x = 0. It has to work
  // with no finger down.
  EXPECT_LT(driver->Horizontal(), -0.1f);
  Frames(120);
  EXPECT_LT(controller->CurrentSpeed(), 0.5f * held);
  EXPECT_FALSE(level->IsLevelFail);
}

TEST_F(DrivingInput, AirborneMeansNoThrottleEvenHeld) {
  Fingers(1);
  Frames(30);
  ASSERT_GT(driver->Acceleration(), 0);
  car->transform().SetPosition({0, 4, 10});  // more than a unit of air under the COM marker
  // The finger still counts as held in this call, so only the missing ground can cut the throttle.
  driver->ControlStep(1.0f / 120, 1);
  EXPECT_TRUE(driver->HandBrake());
  EXPECT_EQ(driver->Acceleration(), 0);
}

TEST_F(DrivingInput, PullsOntoTheRouteOnlyBelowTheTargetDistance) {
  struct Case {
    float carToTargetDistance;
    bool pulled;
  };
  // The limit lies above 5 and no higher than 8: a distance of exactly 8 already gets no pull.
  for (Case c : {Case{5, true}, Case{8, false}, Case{12, false}}) {
    controller->CarToTargetDistance = c.carToTargetDistance;
    // The pull keeps its smoothing time and velocity between calls. Both are set again so that the
    // movement of the pulled case can't carry over into the next ones.
    driver->smoothDampK = 0.2f;
    driver->velA = Vec3(0);
    body->SetPosition({1.5f, 0, 10});
    tracker->SetProgressDistance(10);  // the route point beside the car, on the centre line
    driver->ControlStep(0.1f, 1);
    const float x = body->position().x;
    if (c.pulled) {
      // A step of 0.1 against a smoothing time of 0.2 covers only part of the way, so the car must
      // have left 1.5 without reaching or crossing the line at 0.
      EXPECT_LT(x, 1.3f) << c.carToTargetDistance;
      EXPECT_GT(x, 0.0f) << c.carToTargetDistance;
    } else {
      // Exact equality: without the pull the step must not move the body at all.
      EXPECT_FLOAT_EQ(x, 1.5f) << c.carToTargetDistance;
    }
  }
}

TEST_F(DrivingInput, PullTightensOverTimeAndLoosensAfterTheRampEnd) {
  driver->smoothDampK = 2;
  driver->ControlStep(0.5f, 1);
  // The smoothing time falls by one per second: 2 - 0.5 = 1.5. The five seconds that follow would
  // take it below zero, so it stops at 0.05.
  EXPECT_FLOAT_EQ(driver->smoothDampK, 1.5f);
  driver->ControlStep(5.0f, 1);
  EXPECT_FLOAT_EQ(driver->smoothDampK, 0.05f);
  controller->RampEndHit = true;
  driver->ControlStep(0.1f, 1);
  // Exactly 3.5 and not 3.4: the step that sees the ramp end sets the value and takes no time off
  // it.
  EXPECT_FLOAT_EQ(driver->smoothDampK, 3.5f);
}

struct RoadCase {
  bool firstIsObstacle;
  bool secondIsObstacle;
  bool passed;
};

class RoadPieces : public DrivingInput, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(RoadPieces, FirstObstaclePassedOnReachingAPlainPiece) {
  const RoadCase& c = GetParam();
  roadA->isObstacleRoad = c.firstIsObstacle;
  roadB->isObstacleRoad = c.secondIsObstacle;
  // The fixture's own frames may already have recorded a road piece, so the memory is cleared to
  // make roadA the first one seen.
  driver->CurrentHitRoad.reset();
  driver->IsFirstObstaclePassed = false;
  body->SetPosition({0, 0, 10});
  driver->ControlStep(1.0f / 120, 0);
  EXPECT_EQ(driver->CurrentHitRoad.get(), roadA);
  EXPECT_FALSE(driver->IsFirstObstaclePassed);  // the first piece alone never counts
  // z = 10 lies on roadA and z = 50 on roadB, so moving the body is enough to change pieces
  // without driving there.
  body->SetPosition({0, 0, 50});
  driver->ControlStep(1.0f / 120, 0);
  EXPECT_EQ(driver->CurrentHitRoad.get(), roadB);
  EXPECT_EQ(M_Game::CurrentHitRoad.get(), roadB);
  EXPECT_EQ(driver->IsFirstObstaclePassed, c.passed);
}

// These are all four combinations. The result depends on the second piece alone: reaching a plain
// one counts as passed, whatever the first one was.
INSTANTIATE_TEST_SUITE_P(Sequences, RoadPieces,
                         ::testing::Values(RoadCase{false, false, true}, RoadCase{true, true, false},
                                           RoadCase{true, false, true}, RoadCase{false, true, false}));

TEST_F(DrivingInput, OffTheDrivingScreenTheCarCoastsWithGrowingFriction) {
  Fingers(1);
  Frames(300);
  ASSERT_GT(controller->CurrentSpeed(), 5);
  M_Menu::SelectedSN00 = 0;
  // Copied before the step, because the step changes the velocity, the friction and its growth.
  const Vec3 v = body->velocity();
  const float k = driver->frictionK, delta = driver->frictionKDelta;
  driver->ControlStep(1.0f / 120, 1);
  EXPECT_EQ(driver->Acceleration(), 0);
  EXPECT_EQ(driver->Horizontal(), 0);
  EXPECT_FALSE(driver->HandBrake());
  // The order inside the step matters: the velocity is multiplied by the old factor, then the
  // factor drops by the old delta, and only then does the delta grow.
  EXPECT_NEAR(body->velocity().z, v.z * k, 1e-4);
  EXPECT_FLOAT_EQ(driver->frictionK, k - delta);
  EXPECT_FLOAT_EQ(driver->frictionKDelta, delta * 1.0005f);
  // Slow enough: frozen.
  Fingers(0);
  M_Menu::SelectedSN00 = 1;
  Frames(240);  // braked to a stop
  ASSERT_LT(controller->CurrentSpeed(), 2);
  M_Menu::SelectedSN00 = 0;
  driver->ControlStep(1.0f / 120, 1);
  // Below the speed limit for coasting the body is made kinematic instead of being slowed further.
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(driver->HandBrake());
  // Back on the driving screen the body is dynamic again.
  M_Menu::SelectedSN00 = 1;
  driver->ControlStep(1.0f / 120, 1);
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(DrivingInput, TheLoadingOverlayAndTheWheelOfFortuneAlsoStopDriving) {
  EXPECT_TRUE(UserInput::DrivingScreenUp());
  UserInput::WheelOfFortuneIsActive = [] { return true; };
  EXPECT_FALSE(UserInput::DrivingScreenUp());
  // The hook is static and would stay set for later tests. A null hook counts as no wheel showing.
  UserInput::WheelOfFortuneIsActive = nullptr;
  EXPECT_TRUE(UserInput::DrivingScreenUp());
}

TEST_F(DrivingInput, FallingBelowTheWorldFailsTheLevel) {
  car->transform().SetPosition({0, -0.9f, 10});
  // Tick is called directly so that gravity can't move the car between placing it and the check.
  // The heights -0.9 and -1.1 enclose the limit.
  driver->Tick(1.0f / 120, 0);
  EXPECT_FALSE(level->IsLevelFail);
  car->transform().SetPosition({0, -1.1f, 10});
  driver->Tick(1.0f / 120, 0);
  EXPECT_TRUE(level->IsLevelFail);
}

TEST_F(DrivingInput, HeldWithoutAdvancingFailsAfterOneAndAHalfSeconds) {
  // A wall right in front of the bumper.
  plat::GameObject* wall = engine.scene().CreateObject("Wall");
  // The wall is 0.5 thick, so its near face stands at z = 2.55.
  wall->transform().SetPosition({0, 1, 2.8f});
  auto* box = wall->AddComponent<plat::BoxCollider>();
  box->size = {6, 2, 0.5f};
  box->Refresh();
  Fingers(1);
  Frames(120);  // one second: not yet
  EXPECT_FALSE(level->IsLevelFail);
  // Only a lower bound, since the timer need not have run for the whole second: the car may still
  // roll up to the wall first.
  EXPECT_GT(driver->failTimer, 0.5f);
  Frames(120);
  EXPECT_TRUE(level->IsLevelFail) << driver->failTimer << " " << tracker->speed();
}

TEST_F(DrivingInput, ReleasedWhileAdvancingClearsTheStuckTimer) {
  // Starts partly filled, so a timer that is never cleared would show at the end.
  driver->failTimer = 0.5f;
  Fingers(1);
  Frames(240);
  ASSERT_GT(tracker->speed(), 0.5f);
  ASSERT_FALSE(level->IsLevelFail);
  Fingers(0);
  Frames(1);
  EXPECT_EQ(driver->failTimer, 0);
}

TEST_F(DrivingInput, FollowDisableBoxCutsTheThrottleAndThePull) {
  Fingers(1);
  Frames(30);
  ASSERT_GT(driver->Acceleration(), 0);
  // Invoke reaches the driver at once: the throttle is already zero with no frame run in between.
  LevelRegistry::I().FollowDisabled.Invoke();
  EXPECT_EQ(driver->Acceleration(), 0);
  EXPECT_FALSE(driver->IsRigidBodyFallow);
}

class TruckWithTrailer : public DrivingInput {
 protected:
  // Replaces the base SetUp instead of calling it, so the level is built once, with the truck as
  // the car.
  void SetUp() override { Build("cars/Car_16"); }
};

TEST_F(TruckWithTrailer, TheTrailerIsCoupledAndFollowsTheTruck) {
  EXPECT_TRUE(controller->IsTruck);
  plat::GameObject* trailer = controller->TruckTrail.get();
  ASSERT_NE(trailer, nullptr);
  // It left the truck for the level, and the truck pulls it.
  EXPECT_EQ(trailer->parent(), level->gameObject());
  ASSERT_NE(controller->ConnectedTrailer.get(), nullptr);
  EXPECT_EQ(controller->ConnectedTrailer->ConnectedCar(), controller);
  // The road runs along +z with the truck in front, so the gap is positive. It is compared again
  // after the drive to show that the coupling holds.
  const float startGap = car->transform().position().z - trailer->transform().position().z;
  EXPECT_GT(startGap, 4);
  Fingers(1);
  Frames(360);
  EXPECT_GT(car->transform().position().z, 10);
  const float gap = car->transform().position().z - trailer->transform().position().z;
  EXPECT_NEAR(gap, startGap, 0.5f);
  EXPECT_NEAR(trailer->transform().position().x, 0, 0.5f);
  EXPECT_FALSE(level->IsLevelFail);
  // Its wheels are trailer wheels: losing them never ends the level.
  std::vector<Wheel*> wheels;
  trailer->GetComponentsInChildren<Wheel>(wheels);
  // An assertion, because with no wheels found the loop below would pass without checking
  // anything.
  ASSERT_EQ(wheels.size(), 2u);
  for (Wheel* w : wheels) EXPECT_TRUE(w->IsTrailWheel);
}

TEST(TouchGesturesInitializer, SetsTheServiceUpOnceAndRemovesItself) {
  // The service is static and outlives an engine, so what an earlier test set up has to be dropped
  // first.
  plat::TouchGestures::ResetForTests();
  plat::Log::ClearEntries();
  plat::Engine engine;
  auto* init = engine.scene().CreateObject("TouchGestures")->AddComponent<TouchGesturesInitializer>();
  // True before any frame has run: adding the component to an active object sets the service up at
  // once.
  EXPECT_TRUE(plat::TouchGestures::initialized());
  EXPECT_EQ(init->ChosenTemplate(), init->editorTemplate);
  engine.Frame(1.0f / 120);
  EXPECT_EQ(engine.scene().Find("TouchGestures"), nullptr);
  EXPECT_TRUE(plat::TouchGestures::initialized());  // persistent by default
}

TEST(TouchGesturesInitializer, WithoutPersistenceTheServiceEndsWithItsScene) {
  plat::TouchGestures::ResetForTests();
  {
    plat::Engine engine;
    plat::GameObject* o = engine.scene().CreateObject("Init");
    // The object is inactive while the component is added, so the set-up waits until
    // makePersistent has been changed. On an active object it would already have run with the
    // default.
    o->SetActive(false);
    o->AddComponent<TouchGesturesInitializer>()->makePersistent = false;
    o->SetActive(true);
    engine.Frame(1.0f / 120);
    EXPECT_TRUE(plat::TouchGestures::initialized());
    engine.scene().DestroyAll();
  }
  EXPECT_FALSE(plat::TouchGestures::initialized());
}

}  // namespace
