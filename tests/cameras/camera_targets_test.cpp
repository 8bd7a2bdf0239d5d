// Camera targets on the road and the car's check volume that meets them.
#include "cameras/camera_target.h"
#include "cameras/camera_target_check.h"
#include "cameras/random_camera_target.h"
#include "cameras/velocity_camera_target.h"
#include "cameras_fixture.h"
#include "drivers/user_input.h"
#include "flow/pieces/level.h"
#include "platform/anim/animator.h"
#include "platform/core/handlers.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"

namespace {

// A stand-in spectator: the check finds the spectator by its type name.
class Character : public plat::Component {
  PLAT_COMPONENT(Character)
};

// Builds road pieces and markers on them without the scene camera or a car, so these tests see
// only what the targets do to themselves.
class CameraTargetsTest : public CamerasTest {
 protected:
  plat::GameObject* Piece(float yaw) {
    plat::GameObject* piece = Create("Road");
    piece->AddComponent<Road>();
    piece->transform().SetLocalEulerAngles({0, yaw, 0});
    return piece;
  }
  // Returns a marker that already sits under its road piece and carries its road-relative yaw,
  // ready for the next frame to convert.
  CameraTarget* TargetIn(plat::GameObject* piece, float yaw) {
    plat::GameObject* marker = Create("CameraTarget", piece);
    // The marker stays inactive while the component is added, so Yaw is already set when the
    // target wakes.
    marker->SetActive(false);
    auto* t = marker->AddComponent<CameraTarget>();
    t->Yaw = yaw;
    marker->SetActive(true);
    return t;
  }
};

TEST_F(CameraTargetsTest, YawBecomesAbsoluteOnTheFirstFrame) {
  struct Case {
    float pieceYaw, yaw, expected;
  };
  // The expected yaw is the sum less any full turn: 270 + 120 = 390 gives 30, and -90 - 30 gives
  // 240 rather than -120. A plain 0 - 30 stays -30, so callers can't count on a result between 0
  // and 360.
  for (const Case c : {Case{90, 30, 120}, Case{0, -30, -30}, Case{270, 120, 30}, Case{-90, -30, 240}}) {
    CameraTarget* t = TargetIn(Piece(c.pieceYaw), c.yaw);
    // Creating and activating the marker leaves the yaw relative; the conversion belongs to the
    // frame that follows.
    EXPECT_FLOAT_EQ(t->Yaw, c.yaw) << "not before the first frame";
    Frames(1);
    EXPECT_NEAR(t->Yaw, c.expected, 1e-3f) << c.pieceYaw << " " << c.yaw;
  }
  // A target with no road piece above it has nothing to add, so its yaw must come through the
  // first frame unchanged.
  auto* loose = Create("Loose")->AddComponent<CameraTarget>();
  loose->Yaw = 45;
  Frames(1);
  EXPECT_FLOAT_EQ(loose->Yaw, 45);
}

// No frame is run here, so the renderers must go off while the target component is being added.
// Each renderer is added before its target for that reason.
TEST_F(CameraTargetsTest, MarkersAreHiddenWhenTheRoadIsBuilt) {
  plat::GameObject* marker = Create("CameraTarget");
  auto* renderer = marker->AddComponent<plat::MeshRenderer>();
  marker->AddComponent<CameraTarget>();
  EXPECT_FALSE(renderer->enabled());
  plat::GameObject* velocity = Create("VelocityCameraTarget");
  auto* velocityRenderer = velocity->AddComponent<plat::MeshRenderer>();
  velocity->AddComponent<VelocityCameraTarget>();
  EXPECT_FALSE(velocityRenderer->enabled());
}

TEST_F(CameraTargetsTest, RandomTargetCirclesOneWayOrTheOtherRelativeToTheRoad) {
  struct Case {
    float draw, yaw, speed;
  };
  // A draw of 0.2 gives yaw 90 circling at 30, and 0.7 gives the mirror image, -90 at -30.
  for (const Case c : {Case{0.2f, 90, 30}, Case{0.7f, -90, -30}}) {
    // Whichever first-frame step runs first, the road's yaw is added exactly once.
    for (bool targetFirst : {true, false}) {
      plat::GameObject* piece = Piece(90);
      plat::GameObject* marker = Create("CameraTarget", piece);
      auto* target = marker->AddComponent<CameraTarget>();
      auto* random = marker->AddComponent<RandomCameraTarget>();
      // Start is called by hand on one side or the other of Choose, which fixes the order that a
      // running frame would otherwise decide.
      if (targetFirst) target->Start();
      random->Choose(c.draw);
      if (!targetFirst) target->Start();
      // On a road turned by 90 the two draws end at 180 and 0. Adding the road twice would give
      // 270 and 90, and leaving it out would give 90 and -90.
      EXPECT_NEAR(target->Yaw, std::fmod(c.yaw + 90, 360.0f), 1e-3f) << c.draw << targetFirst;
      EXPECT_EQ(target->YawAnimationSpeed, c.speed);
      EXPECT_EQ(target->Pitch, 140);
      engine.scene().Destroy(piece);
      Frames(1);
    }
  }
}

// Gives the scene a camera, a current car and a trigger volume carried by that car. Most tests
// call OnEntered directly, so they check the reaction without depending on physics to report the
// overlap.
class CheckVolumeTest : public CamerasTest {
 protected:
  // The camera and the level with its current car exist before the check is added, and the closing
  // frame lets the check do its first-frame work before a test body starts.
  CheckVolumeTest() {
    BuildSceneCamera();
    car = BuildCar();
    BuildLevelWithCar(car->gameObject());
    checkObject = Create("CheckVolume", car->gameObject());
    auto* volume = checkObject->AddComponent<plat::BoxCollider>();
    volume->SetTrigger(true);
    volume->size = {2.2f, 1.4f, 4.6f};
    volume->Refresh();
    check = checkObject->AddComponent<CameraTargetCheck>();
    Frames(1);
  }

  // Makes a trigger 6 wide, 4 high and 1 deep along z, so one placed at z = 5 covers 4.5 to 5.5.
  // The name and the tag are passed separately, and the target component is left to the caller.
  plat::BoxCollider* Volume(const std::string& name, const std::string& tag, const plat::Vec3& position) {
    plat::GameObject* o = Create(name);
    o->SetTag(tag);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<plat::BoxCollider>();
    box->SetTrigger(true);
    box->size = {6, 4, 1};
    box->Refresh();
    return box;
  }

  CarController* car = nullptr;
  plat::GameObject* checkObject = nullptr;
  CameraTargetCheck* check = nullptr;
};

TEST_F(CheckVolumeTest, PutsTheCarIntoTheFramingOnItsFirstFrame) {
  ASSERT_EQ(framing->_targets.size(), 1u);
  // The framed object is the check volume below the car, not the car's root object.
  EXPECT_EQ(framing->_targets[0].get(), checkObject);
}

TEST_F(CheckVolumeTest, ANewCarIsFramedInTheFrameItIsCreated) {
  // The director is following when the next level's car appears.
  auto* target = Create("CameraTarget")->AddComponent<CameraTarget>();
  target->Pitch = 40;
  director->GoToCamera(target);
  Frames(40);
  ASSERT_TRUE(director->IsActiveFollow);
  // Car and road target both go, leaving a director that was following with neither of them.
  engine.scene().Destroy(car->gameObject());
  engine.scene().Destroy(target->gameObject());
  Frames(1);

  // No frame runs from here to the end of the test, so the framing must pick up the new volume
  // while its component is being added. Exactly one entry also means the old car's is gone.
  CarController* next = BuildCar("NextCar");
  next->transform().SetPosition({0, 0.5f, 300});
  plat::GameObject* volume = Create("CheckVolume", next->gameObject());
  volume->AddComponent<CameraTargetCheck>();
  ASSERT_EQ(framing->_targets.size(), 1u);
  EXPECT_EQ(framing->_targets[0].get(), volume);
  director->FollowStep(0.01f, 0.01f);
  // A positive viewport z means the volume lies in front of the camera.
  EXPECT_GT(camera->WorldToViewportPoint(volume->transform().position()).z, 0.0f);
  // The new car stands at z = 300, so a rig within 30 of it has jumped there in a single step
  // instead of gliding over from the old car.
  EXPECT_LT(glm::distance(rig->transform().position(), volume->transform().position()), 30.0f);
}

TEST_F(CheckVolumeTest, HandsCameraTargetsToTheDirector) {
  plat::BoxCollider* box = Volume("CameraTarget", "CameraTarget", {0, 0, 5});
  auto* target = box->gameObject()->AddComponent<CameraTarget>();
  check->OnEntered(*box);
  EXPECT_EQ(director->activeCameraTarget.get(), target);

  plat::BoxCollider* fast = Volume("VelocityCameraTarget", "VelocityCameraTarget", {0, 0, 9});
  fast->gameObject()->AddComponent<VelocityCameraTarget>();
  check->OnEntered(*fast);
  EXPECT_TRUE(chase->IsTargetHit);
  // Switching the whole object off is what keeps a velocity target from being met again.
  EXPECT_FALSE(fast->gameObject()->activeSelf());
}

TEST_F(CheckVolumeTest, TheCarDrivingThroughAVelocityTargetMeetsItOnce) {
  plat::BoxCollider* fast = Volume("VelocityCameraTarget", "VelocityCameraTarget", {0, 0, 10});
  auto* v = fast->gameObject()->AddComponent<VelocityCameraTarget>();
  v->TargetDistance = 7;
  auto* body = car->GetComponent<plat::Rigidbody>();
  int hits = 0;
  // Each lap lasts 90 frames, 1.5 seconds, which at speed 20 is about 30 units and carries the car
  // well past the target at z = 10.
  for (int lap = 0; lap < 2; ++lap) {
    // Body and transform are both moved back, so neither still holds the end of the previous lap.
    body->SetPosition({0, 0.5f, 0});
    car->transform().SetPosition({0, 0.5f, 0});
    body->SetVelocity({0, 0, 20});
    for (int i = 0; i < 90; ++i) {
      const bool before = chase->IsTargetHit;
      Frames(1);
      // Counts only the change from false to true, so a flag that stays set for many frames is one
      // hit.
      if (!before && chase->IsTargetHit) ++hits;
    }
    EXPECT_GT(car->transform().position().z, 15.0f);
    // Cleared between laps, otherwise a second hit would leave the flag unchanged and go
    // uncounted.
    chase->IsTargetHit = false;
  }
  EXPECT_EQ(hits, 1);
  EXPECT_NEAR(chase->TargetDistance, 7, 1e-4f);
}

TEST_F(CheckVolumeTest, RampEndHitBoxLaunchesTheCarIntoItsTumbleOnce) {
  auto* input = car->gameObject()->AddComponent<UserInput>();
  // Both flags and RampEndHit start true so that the launch is seen to clear them.
  input->IsDynamicAngularDrag = true;
  input->IsRigidBodyFallow = true;
  car->RampEndHit = true;
  int nitroOff = 0;
  plat::HandlerRegistry::Register(CameraTargetCheck::kNosOff, [&](const plat::HandlerCall&) { ++nitroOff; });
  plat::BoxCollider* box = Volume("RampEndHitBox", "RampEndHitBox", {0, 0, 5});

  check->OnEntered(*box);
  // The box is disabled on the first hit, which is what limits the launch to once.
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(car->RampEndHit);
  EXPECT_TRUE(car->IsRampLaunch);
  EXPECT_FALSE(input->IsDynamicAngularDrag);
  EXPECT_FALSE(input->IsRigidBodyFallow);
  EXPECT_EQ(nitroOff, 1);

  input->SetEnabled(false);  // a driver outside the driving screen would park the body
  auto* body = car->GetComponent<plat::Rigidbody>();
  Frames(60);  // one second: half-way from 0 to -1
  const plat::Vec3 w = body->angularVelocity();
  EXPECT_NEAR(w.x, -0.5f, 0.05f);
  EXPECT_LE(std::abs(w.y), std::abs(w.x) + 1e-3f);  // the twist is r * x with |r| <= 1
  EXPECT_NEAR(w.z, 0.0f, 0.01f);  // held before the step, which may add a trace of roll
  // The counting handler holds a reference to a local variable and the registry outlives this
  // test, so an empty handler takes its place.
  plat::HandlerRegistry::Register(CameraTargetCheck::kNosOff, [](const plat::HandlerCall&) {});
}

// The tumble is held on the body at every physics step, so however slowly the frames come the
// car turns alike; held only once a frame, the body's drag would slow it between frames.
TEST_F(CheckVolumeTest, TheTumbleTurnsTheCarAlikeAtAnyFrameRate) {
  auto* body = car->GetComponent<plat::Rigidbody>();
  // Strong drag makes any gap between holds show up as a smaller turn.
  body->SetAngularDrag(4);
  body->SetUseGravity(false);
  plat::BoxCollider* box = Volume("RampEndHitBox", "RampEndHitBox", {0, 0, 5});
  const plat::Quat start = car->transform().rotation();
  float turned[3];
  int i = 0;
  // Every pace covers one second: 60 frames of 1/60, 8 of 1/8 or 3 of 1/3.
  for (int fps : {60, 8, 3}) {
    body->SetRotation(start);
    body->SetAngularVelocity(plat::Vec3(0));
    plat::Random::InitState(7);  // the same twist each time
    check->OnEntered(*box);      // a fresh launch for each pace
    Frames(fps, 1.0f / float(fps));
    // The angle in radians between the starting rotation and the present one, whatever the axis.
    turned[i++] = glm::angle(glm::inverse(start) * car->transform().rotation());
  }
  // Linear from 0 to -1 rad/s over 2 s: a quarter radian and a twist within the first second.
  EXPECT_GT(turned[0], 0.2f);
  EXPECT_NEAR(turned[1], turned[0], 0.02f);
  EXPECT_NEAR(turned[2], turned[0], 0.02f);
}

// The check is handed a limb's collider and has to find the spectator above it, then switch off
// the hit box and animator before it calls the coin handler.
TEST_F(CheckVolumeTest, SpectatorFallsBeforeItPays) {
  plat::GameObject* spectator = Create("Spectator");
  spectator->AddComponent<Character>();
  auto* hitBox = spectator->AddComponent<plat::BoxCollider>();
  auto* animator = spectator->AddComponent<plat::Animator>();
  plat::GameObject* limb = Create("Limb", spectator);
  limb->SetTag("RagDoll");
  auto* limbCollider = limb->AddComponent<plat::BoxCollider>();

  bool paidAfterFall = false;
  plat::GameObject* paidFor = nullptr;
  plat::HandlerRegistry::Register(CameraTargetCheck::kAddCoinRagdollHit, [&](const plat::HandlerCall& c) {
    // Read inside the handler, since a look after OnEntered returns could not tell which came
    // first.
    paidAfterFall = !hitBox->enabled() && !animator->enabled();
    paidFor = c.caller;
  });
  check->OnEntered(*limbCollider);
  EXPECT_TRUE(paidAfterFall);
  // The coin is credited to the limb that was hit, not to the spectator's root.
  EXPECT_EQ(paidFor, limb);
  plat::HandlerRegistry::Register(CameraTargetCheck::kAddCoinRagdollHit, [](const plat::HandlerCall&) {});
}

}  // namespace
