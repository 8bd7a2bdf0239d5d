// The vehicle camera rig: view placement by size, cycling and remembering views, drag limits,
// the distance budget after a drag, the drift swing and the wall avoidance.
#include "cameras/camera_controller.h"
#include "cameras_fixture.h"
#include "drivers/user_input.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

namespace {

class CameraRigTest : public CamerasTest {
 protected:
  // A rig with `views` views; each view's small marker sits at (0, 2 + i, -6 - i), its large one
  // (when present) twice as far.
  CameraController* BuildRig(int views, bool largeMarkers = true, bool enableRotation = true) {
    plat::GameObject* root = Create("CameraRig");
    root->SetActive(false);
    plat::GameObject* yaw = Create("HorizontalRotation", root);
    plat::GameObject* pitch = Create("VerticalRotation", yaw);
    plat::GameObject* view = Create("Camera", pitch);
    auto* cam = view->AddComponent<plat::Camera>();
    auto* rigComponent = root->AddComponent<CameraController>();
    rigComponent->HorizontalRotation = yaw;
    rigComponent->VerticalRotation = pitch;
    rigComponent->CameraView = cam;
    rigComponent->ObstacleMask = 1 << 0;
    for (int i = 0; i < views; ++i) {
      plat::GameObject* small = Create("Min", pitch);
      small->transform().SetLocalPosition({0, 2.0f + i, -6.0f - i});
      small->transform().SetLocalRotation(plat::math::FromEuler(10, 0, 0));
      plat::GameObject* large = nullptr;
      if (largeMarkers) {
        large = Create("Max", pitch);
        large->transform().SetLocalPosition({0, 2 * (2.0f + i), 2 * (-6.0f - i)});
        large->transform().SetLocalRotation(plat::math::FromEuler(30, 0, 0));
      }
      CameraPreset preset;
      preset.SetMarkers(small, large);
      preset.EnableRotation = enableRotation;
      rigComponent->CameraPresets.push_back(preset);
    }
    root->SetActive(true);
    return rigComponent;
  }

  // Binds the rig to a car, driven by the player input when asked (that driver brakes a car
  // nobody is holding the screen for).
  CarController* BindCar(CameraController* rigComponent, bool withPlayerInput = true) {
    CarController* car = BuildCar();
    if (withPlayerInput) car->SetCarControl(car->gameObject()->AddComponent<UserInput>());
    rigComponent->Initialize(car);
    return car;
  }

  plat::Vec3 ViewLocal(CameraController* r) { return r->GetCameraView()->transform().localPosition(); }
};

TEST_F(CameraRigTest, ViewPlacementFollowsTheVehicleSize) {
  CameraController* r = BuildRig(1);
  const CameraPreset& p = r->CameraPresets[0];
  struct Case {
    float size, t;
  };
  for (const Case c : {Case{3, 0}, Case{5, 0}, Case{22.5f, 0.5f}, Case{40, 1}, Case{60, 1}}) {
    const plat::Vec3 expected = plat::Vec3(0, 2, -6) * (1 + c.t);
    EXPECT_NEAR(glm::distance(p.GetLocalPosition(c.size), expected), 0.0f, 1e-4f) << c.size;
    const plat::Quat rot = plat::math::Lerp(plat::math::FromEuler(10, 0, 0), plat::math::FromEuler(30, 0, 0), c.t);
    EXPECT_GT(std::abs(glm::dot(p.GetLocalRotation(c.size), rot)), 1 - 1e-6f) << c.size;
  }
  // The markers served their purpose and are gone.
  Frames(1);
  EXPECT_EQ(r->VerticalRotation->FindChild("Min"), nullptr);
}

TEST_F(CameraRigTest, WithoutALargeMarkerEverySizeUsesTheSmallPlacement) {
  CameraController* r = BuildRig(1, false);
  for (float size : {0.0f, 3.0f, 22.5f, 60.0f}) {
    EXPECT_NEAR(glm::distance(r->CameraPresets[0].GetLocalPosition(size), plat::Vec3(0, 2, -6)), 0.0f, 1e-5f);
  }
}

TEST_F(CameraRigTest, NextViewWrapsAndIsRemembered) {
  CameraController* r = BuildRig(3);
  EXPECT_EQ(r->ActivePresetIndex, 0);
  r->SetNextCamera();
  EXPECT_EQ(r->ActivePresetIndex, 1);
  EXPECT_EQ(plat::PrefStore::Instance().GetInt("CameraIndex", -1), 1);
  r->SetNextCamera();
  r->SetNextCamera();
  EXPECT_EQ(r->ActivePresetIndex, 0);
  EXPECT_EQ(plat::PrefStore::Instance().GetInt("CameraIndex", -1), 0);
}

TEST_F(CameraRigTest, TheKeyCyclesViewsAndTheCameraMovesSoftly) {
  CameraController* r = BuildRig(2, false);
  Frames(1);
  const plat::Vec3 first = ViewLocal(r);
  EXPECT_NEAR(glm::distance(first, plat::Vec3(0, 2, -6)), 0.0f, 1e-5f);
  plat::Input::ScriptedKeyPress(plat::Key::C);
  Frames(2);
  EXPECT_EQ(r->ActivePresetIndex, 1);
  EXPECT_TRUE(r->SoftMoveRunning());
  const plat::Vec3 between = ViewLocal(r);
  EXPECT_GT(glm::distance(between, first), 1e-3f);
  EXPECT_GT(glm::distance(between, plat::Vec3(0, 3, -7)), 1e-3f);
  Frames(600);
  EXPECT_FALSE(r->SoftMoveRunning());
  EXPECT_NEAR(glm::distance(ViewLocal(r), plat::Vec3(0, 3, -7)), 0.0f, 1e-3f);
}

TEST_F(CameraRigTest, StoredViewIsAppliedOnTheFirstFrameOnceTheVehicleHasADriver) {
  plat::PrefStore::Instance().SetInt("CameraIndex", 2);
  CameraController* r = BuildRig(3);
  EXPECT_EQ(r->ActivePresetIndex, 0) << "applied at creation";
  Frames(3);
  EXPECT_EQ(r->ActivePresetIndex, 0) << "applied before there was a vehicle";
  CarController* car = BuildCar();
  r->Initialize(car);
  Frames(3);
  EXPECT_EQ(r->ActivePresetIndex, 0) << "applied before the vehicle had a driver";
  auto* input = car->gameObject()->AddComponent<UserInput>();
  car->SetCarControl(input);
  Frames(2);
  EXPECT_EQ(r->ActivePresetIndex, 2);
  EXPECT_EQ(r->UserControl.get(), input);
  // The player input's change-view event now cycles the views.
  input->OnChangeViewAction.Invoke();
  EXPECT_EQ(r->ActivePresetIndex, 0);
}

TEST_F(CameraRigTest, AStoredViewTheRigDoesNotHaveFallsBackToTheFirst) {
  plat::PrefStore::Instance().SetInt("CameraIndex", 7);
  CameraController* r = BuildRig(2);
  BindCar(r);
  Frames(3);
  EXPECT_EQ(r->ActivePresetIndex, 0);
}

TEST_F(CameraRigTest, DraggingNeverTakesThePitchOutOfItsLimits) {
  CameraController* r = BuildRig(1);
  BindCar(r);
  Frames(2);
  plat::Vec2 pointer(500, 800);
  plat::Input::FeedMouseButton(0, true, pointer);
  const float moves[] = {300, 300, 300, -900, -900, -900, -900, 200};
  for (float dy : moves) {
    plat::Input::BeginFrame();
    plat::Input::FeedMouseButton(0, true, pointer);
    pointer.y += dy;  // screen y grows downward
    plat::Input::FeedMouseMove(pointer);
    r->FollowStep(1.0f / 60);
    EXPECT_GE(r->TargetVerticalRotation, -15.0f);
    EXPECT_LE(r->TargetVerticalRotation, 40.0f);
    EXPECT_TRUE(r->CameraRotatedManually());
  }
}

TEST_F(CameraRigTest, AutomaticTurningResumesOnlyAfterTheDistanceBudget) {
  CameraController* r = BuildRig(1);
  CarController* car = BindCar(r, false);
  Frames(2);
  r->CurrentDistanceAfterMouseMove = r->DistanceAfterMouseMove;  // just let go after a drag
  auto* body = car->GetComponent<plat::Rigidbody>();
  body->SetVelocity({0, 0, 10});
  int framesManual = 0;
  while (r->CameraRotatedManually() && framesManual < 1000) {
    Frames(1);
    ++framesManual;
  }
  // 5 metres at 10 m/s: half a second (30 frames at 60 per second, give or take a physics step).
  EXPECT_NEAR(framesManual, 30, 3);
}

TEST_F(CameraRigTest, AWallPullsTheCameraInAndLetsGoAtOnce) {
  CameraController* r = BuildRig(1, false, false);
  Frames(2);
  r->transform().SetPosition({0, 0, 0});
  r->LocalCameraPos = {0, 0, -6};
  r->RayDistance = 6;
  r->GetCameraView()->transform().SetLocalPosition(r->LocalCameraPos);
  plat::GameObject* wall = Create("Wall");
  wall->transform().SetPosition({0, 0, -4});
  auto* box = wall->AddComponent<plat::BoxCollider>();
  box->size = {10, 10, 0.5f};
  box->Refresh();
  Frames(1);  // the wall takes its place in the world
  r->CheckObstacles();
  EXPECT_NEAR(glm::distance(r->GetCameraView()->transform().position(), plat::Vec3(0, 0, -3.75f + 0.1f)), 0.0f,
              1e-3f);
  box->SetEnabled(false);
  Frames(1);
  r->CheckObstacles();
  EXPECT_NEAR(glm::distance(r->GetCameraView()->transform().position(), plat::Vec3(0, 0, -6)), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, DriftSwingsTheCameraOutOnlyBetweenOneAnd120Degrees) {
  struct Case {
    float angle, swing;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{1.5f, -0.75f}, Case{30, -15}, Case{-30, 15}, Case{119, -59.5f},
                       Case{120, 0}, Case{150, 0}}) {
    EXPECT_FLOAT_EQ(CameraController::DriftSwing(c.angle, 0.5f, true), c.swing) << c.angle;
    EXPECT_FLOAT_EQ(CameraController::DriftSwing(c.angle, 0.5f, false), 0) << c.angle;
  }
}

TEST_F(CameraRigTest, FollowsAMovingCarAtASteadyGapThatTheLeadCancels) {
  CameraController* r = BuildRig(1);
  CarController* car = BindCar(r, false);
  Frames(2);
  auto* body = car->GetComponent<plat::Rigidbody>();
  body->SetVelocity({0, 0, 12});
  auto gap = [&] {
    const plat::Vec3 aim = car->transform().TransformPoint(car->Bounds().center);
    return glm::distance(r->transform().position(), aim);
  };
  // One physics step per frame, so the car moves the same distance every frame. The follow
  // settles at speed / follow rate behind and stays there.
  Frames(200, plat::Time::fixedDeltaTime());
  const float settled = gap();
  EXPECT_NEAR(settled, 12.0f / r->ActivePreset().SetPositionSpeed, 0.02f);
  Frames(40, plat::Time::fixedDeltaTime());
  EXPECT_NEAR(gap(), settled, 1e-3f);
  // Looking along the travel: the yaw node faces +z.
  EXPECT_GT(glm::dot(r->HorizontalRotation->transform().forward(), plat::Vec3(0, 0, 1)), 0.99f);

  // A lead of one over the follow rate seconds of velocity puts the rig on the car itself.
  r->CameraPresets[0].VelocityMultiplier = 1.0f / r->ActivePreset().SetPositionSpeed;
  Frames(200, plat::Time::fixedDeltaTime());
  EXPECT_LT(gap(), 0.02f);
}

}  // namespace
