// The scene camera director: transitions to road targets, following, truck offsets, velocity
// targets, the hand-over to the chase camera and the bonus level's eased target.
#include "cameras/camera_target.h"
#include "cameras/velocity_camera_target.h"
#include "cameras_fixture.h"
#include "platform/core/transform.h"
#include "platform/math/scalar.h"
#include "vehicle/trailer.h"

namespace {

// Puts the car straight into the framing's target list, as there is no check volume here to do it,
// and also makes it the level's current car.
class DirectorTest : public CamerasTest {
 protected:
  DirectorTest() {
    BuildSceneCamera();
    followedCar = BuildCar();
    followedCar->transform().SetPosition({0, 0.5f, 0});
    BuildLevelWithCar(followedCar->gameObject());
    framing->_targets = {followedCar->gameObject()};
  }

  // The four paddings differ from each other, so a value applied to the wrong side fails a test.
  // The target has no road above it, so its yaw is used as given.
  CameraTarget* Target(float pitch, float yaw, float time = 0.5f) {
    auto* t = Create("CameraTarget")->AddComponent<CameraTarget>();
    t->Pitch = pitch;
    t->Yaw = yaw;
    t->AnimationTime = time;
    t->PaddingLeft = 1;
    t->PaddingRight = 2;
    t->PaddingUp = 3;
    t->PaddingDown = 4;
    t->fieldOfVieww = 50;
    return t;
  }

  CarController* followedCar = nullptr;
};

TEST_F(DirectorTest, YawTurnsTheShortWayRound) {
  framing->Yaw = 10;
  framing->Pitch = 40;
  director->GoToCamera(Target(40, 350));
  float largest = 0;
  // 40 frames are two thirds of a second, enough to finish the half-second transition.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Measures how far the yaw strays from 0. The short way from 10 to 350 passes through 0 and
    // never strays beyond 10, while the long way would reach 180.
    largest = std::max(largest, std::abs(plat::math::DeltaAngle(0, framing->Yaw)));
  }
  EXPECT_LE(largest, 10.001f) << "the yaw went through 180";
  EXPECT_NEAR(plat::math::DeltaAngle(framing->Yaw, 350), 0.0f, 1e-3f);
}

TEST_F(DirectorTest, TransitionAnimatesThenFollowsWithTheTargetsValues) {
  // Added to each of the four sides, so the target's 1, 2, 3 and 4 end as 1.5, 2.5, 3.5 and 4.5.
  director->ExtraPadding = 0.5f;
  CameraTarget* t = Target(35, 90, 0.5f);
  director->GoToCamera(t);
  // Following stays off until the transition has ended, so the two never drive the rig together.
  EXPECT_FALSE(director->IsActiveFollow);
  Frames(6);  // 0.1 s into the transition
  EXPECT_TRUE(director->IsAnimation);
  EXPECT_GT(framing->PaddingUp, 0.0f);
  EXPECT_LT(framing->PaddingUp, 3.5f);
  Frames(40);
  EXPECT_FALSE(director->IsAnimation);
  EXPECT_TRUE(director->IsActiveFollow);
  EXPECT_NEAR(plat::math::DeltaAngle(framing->Pitch, 35), 0.0f, 1e-3f);
  EXPECT_NEAR(plat::math::DeltaAngle(framing->Yaw, 90), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(framing->PaddingLeft, 1.5f);
  EXPECT_FLOAT_EQ(framing->PaddingRight, 2.5f);
  EXPECT_FLOAT_EQ(framing->PaddingUp, 3.5f);
  EXPECT_FLOAT_EQ(framing->PaddingDown, 4.5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50);

  // Following: the rig goes where the framing of the car says, every frame.
  followedCar->transform().SetPosition({3, 0.5f, 40});
  Frames(1);
  // Asked again after the frame, with the car unmoved since, so it must give the very place the
  // rig was put. The result is empty when there is nothing to frame, hence the check before it is
  // read.
  auto r = framing->TargetPositionAndRotation();
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(glm::distance(rig->transform().position(), r->Position()), 0.0f, 1e-4f);
  // The target rewritten while following is applied at once.
  t->PaddingUp = 9;
  Frames(1);
  EXPECT_FLOAT_EQ(framing->PaddingUp, 9.5f);
}

TEST_F(DirectorTest, TruckOffsetsWidenTheSidesAndShiftTheYaw) {
  struct Case {
    bool truck, trailer;
    float side, yaw;
  };
  // A truck widens left and right by 2, and a trailer makes that 5 and turns the yaw by -15, so 40
  // becomes 25. The paddings above and below keep the target's values.
  for (const Case c : {Case{false, false, 0, 0}, Case{true, false, 2, 0}, Case{true, true, 5, -15}}) {
    followedCar->IsTruck = c.truck;
    followedCar->ConnectedTrailer = c.trailer ? Create("Trailer")->AddComponent<Trailer>() : nullptr;
    // Each case starts from yaw 0 instead of where the one before left it.
    framing->Yaw = 0;
    director->GoToCamera(Target(30, 40, 0.2f));
    Frames(30);
    EXPECT_FLOAT_EQ(framing->PaddingLeft, 1 + c.side);
    EXPECT_FLOAT_EQ(framing->PaddingRight, 2 + c.side);
    EXPECT_FLOAT_EQ(framing->PaddingUp, 3);
    EXPECT_FLOAT_EQ(framing->PaddingDown, 4);
    EXPECT_NEAR(plat::math::DeltaAngle(framing->Yaw, 40 + c.yaw), 0.0f, 1e-3f);
  }
}

// With the framing component disabled the target is refused outright: it isn't even remembered as
// the active one.
TEST_F(DirectorTest, NothingHappensWhileTheFramingCameraIsOff) {
  framing->SetEnabled(false);
  framing->Pitch = 12;
  director->GoToCamera(Target(70, 70));
  Frames(40);
  EXPECT_EQ(director->activeCameraTarget.get(), nullptr);
  EXPECT_EQ(framing->Pitch, 12);
}

TEST_F(DirectorTest, FollowingKeepsTheRigBetweenHeightOneAnd99999) {
  struct Case {
    float carY, expectedY;
    bool clamped;
  };
  CameraTarget* t = Target(0, 0, 0.01f);  // level view without paddings: the rig is at the car
  t->PaddingLeft = t->PaddingRight = t->PaddingUp = t->PaddingDown = 0;
  director->GoToCamera(t);
  Frames(3);
  ASSERT_TRUE(director->IsActiveFollow);
  // Heights of -20 and 0.2 are raised to 1, 50 passes through, and 200000 is cut to 99999.
  for (const Case c : {Case{-20, 1, true}, Case{0.2f, 1, true}, Case{50, 50, false}, Case{2e5f, 99999, true}}) {
    followedCar->transform().SetPosition({0, c.carY, 0});
    Frames(1);
    // The tolerance grows with the height, as floats are coarser there: 0.01 at 1 and at 50, about
    // 10 at 99999.
    EXPECT_NEAR(rig->transform().position().y, c.expectedY, 1e-2f * std::max(1.0f, c.expectedY / 100)) << c.carY;
  }
}

// The car sits at -6, so a level view without paddings puts the rig below the ground. That is
// allowed while the transition runs, and the limit of 1 applies once following begins.
TEST_F(DirectorTest, DuringATransitionTheRigIsPlacedWithoutTheHeightClamp) {
  followedCar->transform().SetPosition({0, -6, 0});
  CameraTarget* t = Target(0, 0, 1.0f);
  t->PaddingLeft = t->PaddingRight = t->PaddingUp = t->PaddingDown = 0;
  director->GoToCamera(t);
  Frames(10);
  ASSERT_TRUE(director->IsAnimation);
  EXPECT_LT(rig->transform().position().y, 0.0f);
  // Together with the first ten, 70 frames outlast the one-second transition.
  Frames(60);
  ASSERT_TRUE(director->IsActiveFollow);
  EXPECT_FLOAT_EQ(rig->transform().position().y, 1);
}

// A circling target has no transition: following starts within the call and the pitch is taken
// over.
TEST_F(DirectorTest, YawAnimatedTargetCirclesAtOnce) {
  CameraTarget* t = Target(60, 0);
  t->IsYawAnimation = true;
  t->YawAnimationSpeed = 30;
  framing->Yaw = 10;
  director->GoToCamera(t);
  EXPECT_TRUE(director->IsActiveFollow);
  EXPECT_FALSE(director->IsAnimation);
  Frames(60);  // one second
  // The circle starts from the camera's current yaw of 10, not the target's 0, so one second at 30
  // degrees per second ends at 40.
  EXPECT_NEAR(framing->Yaw, 40, 0.01f);
  EXPECT_NEAR(plat::math::DeltaAngle(framing->Pitch, 60), 0.0f, 1e-3f);
}

TEST_F(DirectorTest, ANewTargetRestartsTheTransitionFromWhereTheCameraIs) {
  director->GoToCamera(Target(10, 0, 1.0f));
  // A third of a second into a one-second transition, so the second target arrives while the first
  // is still easing.
  Frames(20);
  const float pitchMidway = framing->Pitch;
  ASSERT_GT(pitchMidway, 1.0f);
  ASSERT_LT(pitchMidway, 10.0f);
  director->GoToCamera(Target(80, 0, 1.0f));
  Frames(1);
  // The first frame may only move on a little from the interrupted pitch, which shows that the new
  // transition starts there.
  EXPECT_GT(framing->Pitch, pitchMidway - 1e-3f);
  EXPECT_LT(framing->Pitch, pitchMidway + 5);  // not a jump back to 0 or on to 80
  Frames(70);
  EXPECT_NEAR(framing->Pitch, 80, 1e-3f);
}

TEST_F(DirectorTest, VelocityTargetRetunesTheChaseCameraOnce) {
  auto* v = Create("VelocityCameraTarget")->AddComponent<VelocityCameraTarget>();
  v->TargetDistance = 6;
  v->TargetHeight = 3;
  v->AniTime = 0.25f;
  // The camera hangs 10 behind and 1 above when the target takes over (its own values are still
  // the defaults, 0): it eases from there, not from 0, which would drop it into the car.
  chase->distance = 10;
  chase->height = 1;
  director->GoToCamera(v);
  EXPECT_TRUE(chase->IsTargetHit);
  EXPECT_FALSE(v->gameObject()->activeSelf());
  Frames(1, 0.125f);  // half the time, linear
  // Halfway from 10 to 6 is 8, and halfway from 1 to 3 is 2. Easing from the default 0 would give
  // 3 and 1.5.
  EXPECT_NEAR(chase->TargetDistance, 8, 0.05f);
  EXPECT_NEAR(chase->TargetHeight, 2, 0.05f);
  // These two frames run past the 0.25 seconds, and the values must stop exactly on the target's.
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(chase->TargetDistance, 6);
  EXPECT_FLOAT_EQ(chase->TargetHeight, 3);
  // A second target eases on from the first one's values.
  auto* further = Create("VelocityCameraTarget")->AddComponent<VelocityCameraTarget>();
  further->TargetDistance = 12;
  further->TargetHeight = 3;
  further->AniTime = 0.25f;
  director->GoToCamera(further);
  Frames(1, 0.125f);
  // Halfway from 6 to 12.
  EXPECT_NEAR(chase->TargetDistance, 9, 0.05f);
  // A road target afterwards hands distance and height back to the car.
  director->GoToCamera(Target(30, 0));
  EXPECT_FALSE(chase->IsTargetHit);
}

// The hand-over has to stop the running transition, swap which component is enabled, give the
// chase camera its car and ease its smoothing down to 0; PrepareForLevel then undoes the swap and
// restores the smoothing.
TEST_F(DirectorTest, HandOverToTheChaseCamera) {
  chase->smoothDampTime = 0.25f;
  director->GoToCamera(Target(30, 0, 1.0f));
  // Five frames into a one-second transition, so there is still one left to stop.
  Frames(5);
  director->CameraMultiTargetOffCarCameraScriptOn();
  EXPECT_FALSE(framing->enabled());
  EXPECT_TRUE(chase->enabled());
  EXPECT_EQ(chase->car.get(), followedCar->gameObject());
  // With the transition stopped, the framing's pitch must stay at this value even though frames go
  // on running.
  const float pitchAtHandOver = framing->Pitch;
  // Going from 0.25 to 0 takes half a second, so 15 frames leave 0.125 and the next 30 run past
  // the end.
  Frames(15);  // a quarter second: the smoothing halves, linearly
  EXPECT_NEAR(chase->smoothDampTime, 0.125f, 0.01f);
  EXPECT_EQ(framing->Pitch, pitchAtHandOver) << "the transition was not stopped";
  Frames(30);
  EXPECT_FLOAT_EQ(chase->smoothDampTime, 0);

  director->PrepareForLevel();
  EXPECT_TRUE(framing->enabled());
  EXPECT_FALSE(chase->enabled());
  // The smoothing was eased to 0, so without this reset the next hand-over would start with none.
  EXPECT_FLOAT_EQ(chase->smoothDampTime, 0.25f);
  EXPECT_FLOAT_EQ(chase->heightDampening, 1.5f);
  EXPECT_FLOAT_EQ(chase->rotationDampening, 1.5f);
}

TEST_F(DirectorTest, BonusTargetIsEasedTowardAndWinsOverTheRoad) {
  director->GoToCamera(Target(30, 0, 0.01f));
  // Lets the very short road transition finish, so the steps below are compared with a settled
  // camera.
  Frames(3);
  auto* bonus = Create("Bonus")->AddComponent<CameraTarget>();
  bonus->Pitch = 30;
  bonus->Yaw = 90;
  bonus->PaddingUp = 10;
  bonus->fieldOfVieww = 40;
  bonus->IsYawAnimation = true;  // not applied in the bonus branch
  // High enough to show at once: applied for 0.25 seconds it would add 250 degrees to the yaw.
  bonus->YawAnimationSpeed = 1000;
  director->BonusLevelActiveCameraTarget = bonus;
  const float up = framing->PaddingUp;
  // Called directly to choose the factor: a quarter of the way from 0 to 90 is 22.5. The paddings
  // ease in the same way, but the field of view is set at once.
  director->FollowStep(0.25f, 0.25f);
  EXPECT_NEAR(framing->Yaw, 22.5f, 1e-3f);
  EXPECT_NEAR(framing->PaddingUp, up + (10 - up) * 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  // An unclamped factor of 5 would overshoot, taking the yaw from 22.5 to 22.5 + 67.5 * 5 = 360.
  director->FollowStep(5, 5);  // the factor is clamped to 1
  EXPECT_NEAR(framing->Yaw, 90, 1e-3f);
  EXPECT_FLOAT_EQ(framing->PaddingUp, 10);
}

}  // namespace
