// The camera targets of the road piece templates: every stretch of road frames the car on a
// portrait screen with room for the road ahead, and a continued car is framed where it stands.
#include <string>

#include "cameras/camera_target.h"
#include "cameras/camera_target_check.h"
#include "cameras/velocity_camera_target.h"
#include "cameras_fixture.h"
#include "flow/pieces/level.h"
#include "platform/core/transform.h"
#include "platform/math/scalar.h"
#include "platform/physics/layers.h"
#include "platform/resources/resources.h"

namespace {

class RoadFramingTest : public CamerasTest {
 protected:
  RoadFramingTest() {
    plat::Layers::ResetNames();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
    BuildSceneCamera();
  }

  plat::GameObject* Load(const std::string& path, plat::GameObject* parent = nullptr) {
    plat::TemplatePtr t = plat::Resources::Load(path);
    return t ? plat::Resources::Instantiate(*t, parent) : nullptr;
  }
};

const char* const kPieces[] = {"Start_20",    "Straight_10", "Straight_20", "Straight_30",  "TurnLeft_90", "TurnRight_90",
                               "Obstacle_20", "Obstacle_30", "Ramp_24",     "Finish_20",    "EndRoad_00"};

TEST_F(RoadFramingTest, EveryPieceFramesTheCarLowOnAPortraitScreen) {
  ASSERT_EQ(plat::Screen::width(), 1080);
  ASSERT_EQ(plat::Screen::height(), 1920);
  plat::GameObject* car = Create("Car");
  framing->_targets = {car};
  for (const char* name : kPieces) {
    plat::GameObject* piece = Load(std::string("pieces/") + name);
    ASSERT_NE(piece, nullptr) << name;
    plat::GameObject* marker = piece->FindChild("CameraTarget");
    ASSERT_NE(marker, nullptr) << name;
    EXPECT_EQ(marker->tag(), CameraTarget::kTag);
    CameraTarget* t = marker->GetComponent<CameraTarget>();
    ASSERT_NE(t, nullptr) << name;

    // The car where the target is met, the camera as the director leaves it after the change.
    car->transform().SetPosition(marker->transform().position());
    framing->Pitch = t->Pitch;
    framing->Yaw = t->Yaw;
    framing->Roll = t->Roll;
    framing->PaddingLeft = t->PaddingLeft;
    framing->PaddingRight = t->PaddingRight;
    framing->PaddingUp = t->PaddingUp;
    framing->PaddingDown = t->PaddingDown;
    camera->fieldOfView = t->fieldOfVieww;
    auto r = framing->TargetPositionAndRotation();
    ASSERT_TRUE(r.has_value());
    camera->transform().SetPositionAndRotation(r->Position(), r->Rotation());

    // Centred across, in the lower half so the road ahead shows, not so close that a car of
    // five units fills the screen, not so far that it is a speck.
    const plat::Vec3 v = camera->WorldToViewportPoint(car->transform().position());
    EXPECT_NEAR(v.x, 0.5f, 1e-3f) << name;
    EXPECT_GE(v.y, 0.25f) << name;
    EXPECT_LE(v.y, 0.5f) << name;
    EXPECT_GE(v.z, 10.0f) << name;
    EXPECT_LE(v.z, 20.0f) << name;
    // Looking down at the road, never from below it.
    EXPECT_GT(t->Pitch, 20.0f) << name;
    EXPECT_LT(t->Pitch, 60.0f) << name;
    EXPECT_GT(r->Position().y, car->transform().position().y + 3) << name;
    engine.scene().Destroy(piece);
    Frames(1);
  }
}

TEST_F(RoadFramingTest, TheEndRoadRetunesTheChaseCameraAfterItsRamp) {
  plat::GameObject* road = Load("pieces/EndRoad_00");
  ASSERT_NE(road, nullptr);
  plat::GameObject* marker = road->FindChild("VelocityCameraTarget");
  ASSERT_NE(marker, nullptr);
  auto* v = marker->GetComponent<VelocityCameraTarget>();
  ASSERT_NE(v, nullptr);
  EXPECT_GT(v->TargetDistance, 0.0f);
  EXPECT_GT(v->TargetHeight, 0.0f);
  plat::GameObject* ramp = road->FindChild("RampEndHitBox");
  ASSERT_NE(ramp, nullptr);
  EXPECT_GT(marker->transform().position().z, ramp->transform().position().z);
}

TEST_F(RoadFramingTest, AContinuedCarIsFramedAlongThePieceItStartsOn) {
  plat::GameObject* piece = Create("Road_03");
  piece->AddComponent<Road>();
  piece->transform().SetLocalEulerAngles({0, 90, 0});
  piece->transform().SetPosition({20, 0, 40});

  CarController* car = BuildCar();
  car->transform().SetPosition({22, 0.25f, 40});
  BuildLevelWithCar(car->gameObject());
  plat::GameObject* check = Create("CheckVolume", car->gameObject());
  auto* volume = check->AddComponent<plat::BoxCollider>();
  volume->SetTrigger(true);
  volume->size = {2.2f, 1.4f, 4.6f};
  volume->Refresh();
  check->AddComponent<CameraTargetCheck>();

  plat::GameObject* target = Load("pieces/CameraTarget00_BeginRoad", piece);
  ASSERT_NE(target, nullptr);
  target->transform().SetPosition(car->transform().position());
  Frames(40);
  EXPECT_EQ(director->activeCameraTarget.get(), target->GetComponent<CameraTarget>());
  EXPECT_NEAR(plat::math::DeltaAngle(framing->Yaw, 90), 0.0f, 1e-2f);
  const plat::Vec3 v = camera->WorldToViewportPoint(car->transform().position());
  EXPECT_NEAR(v.x, 0.5f, 1e-2f);
  EXPECT_GT(v.y, 0.2f);
  EXPECT_LT(v.y, 0.5f);
}

}  // namespace
