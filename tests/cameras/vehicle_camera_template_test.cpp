// The vehicle camera rig's template: its views load, follow a car and cycle with the key.
#include "cameras/camera_controller.h"
#include "cameras_fixture.h"
#include "drivers/user_input.h"
#include "platform/core/transform.h"
#include "platform/physics/layers.h"
#include "platform/resources/resources.h"

namespace {

class VehicleCameraTemplateTest : public CamerasTest {
 protected:
  // Layer names, content folder and resolver are static state, so each test sets them anew, and
  // before LoadRig reads a template that may name layers.
  VehicleCameraTemplateTest() {
    plat::Layers::ResetNames();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
  }
  // Gives null both when the template does not load and when its root object has no
  // CameraController, so callers assert on the result first.
  CameraController* LoadRig() {
    plat::TemplatePtr t = plat::Resources::Load("cameras/VehicleCamera");
    plat::GameObject* o = t ? plat::Resources::Instantiate(*t) : nullptr;
    return o ? o->GetComponent<CameraController>() : nullptr;
  }
};

TEST_F(VehicleCameraTemplateTest, ViewsLoadAndTheKeyCyclesThemAndTheChoiceIsKept) {
  CameraController* rig = LoadRig();
  ASSERT_NE(rig, nullptr);
  // An ASSERT, because the checks below index presets 0 and 2.
  ASSERT_EQ(rig->CameraPresets.size(), 3u);
  ASSERT_NE(rig->GetCameraView(), nullptr);
  EXPECT_TRUE(rig->CameraPresets[0].EnableRotation);
  EXPECT_FALSE(rig->CameraPresets[2].EnableRotation);
  // Small and large placements differ, so the view adapts to the vehicle's size.
  EXPECT_GT(glm::distance(rig->CameraPresets[0].GetMinLocalPosition(), rig->CameraPresets[0].GetMaxLocalPosition()),
            1.0f);

  CarController* car = BuildCar();
  car->SetCarControl(car->gameObject()->AddComponent<UserInput>());
  rig->Initialize(car);
  Frames(3);
  EXPECT_EQ(rig->ActivePresetIndex, 0);
  const plat::Vec3 chase = rig->GetCameraView()->transform().localPosition();
  // The place depends on the car's size, so the expected value is asked of the preset and not
  // written as a constant.
  EXPECT_NEAR(glm::distance(chase, rig->CameraPresets[0].GetLocalPosition(car->Size())), 0.0f, 1e-4f);

  // With three presets the index wraps from 2 back to 0. The extra press ends on 1, so the new rig
  // further down can be told apart from one that merely starts at the default 0.
  for (int expected : {1, 2, 0, 1}) {
    plat::Input::ScriptedKeyPress(plat::Key::C);
    Frames(2);
    EXPECT_EQ(rig->ActivePresetIndex, expected);
    // The fallback of -1 is no valid index, so a choice that was never stored fails here.
    EXPECT_EQ(plat::PrefStore::Instance().GetInt("CameraIndex", -1), expected);
  }
  // Gives the view time to reach preset 1's place after the last key press.
  Frames(600);
  EXPECT_NEAR(glm::distance(rig->GetCameraView()->transform().localPosition(),
                            rig->CameraPresets[1].GetLocalPosition(car->Size())),
              0.0f, 1e-3f);

  // A new rig (the next run) starts from the kept view once its car has a driver.
  engine.scene().Destroy(rig->gameObject());
  Frames(1);
  CameraController* again = LoadRig();
  ASSERT_NE(again, nullptr);
  // The same car still has its UserInput, so this rig has a driver from the start.
  again->Initialize(car);
  Frames(3);
  EXPECT_EQ(again->ActivePresetIndex, 1);
}

TEST_F(VehicleCameraTemplateTest, TheCameraLooksAtTheCarFromBehindAndAbove) {
  CameraController* rig = LoadRig();
  ASSERT_NE(rig, nullptr);
  CarController* car = BuildCar();
  // Away from the origin, so a camera that ignored the car's position would fail the checks below.
  car->transform().SetPosition({5, 0.5f, 20});
  rig->Initialize(car);
  Frames(60);
  plat::Camera* view = rig->GetCameraView();
  // Sets the portrait shape by hand, since the viewport x checked below depends on the aspect.
  view->SetAspect(1080.0f / 1920.0f);
  const plat::Vec3 v = view->WorldToViewportPoint(car->transform().position());
  // Checked along with x and y because a point behind the camera can still give plausible screen
  // coordinates.
  EXPECT_GT(v.z, 0.0f);
  EXPECT_NEAR(v.x, 0.5f, 0.05f);
  EXPECT_GT(v.y, 0.1f);
  EXPECT_LT(v.y, 0.9f);
  EXPECT_GT(view->transform().position().y, car->transform().position().y);
  // The car is not turned and faces along positive z, so behind it means a smaller z.
  EXPECT_LT(view->transform().position().z, car->transform().position().z);
}

}  // namespace
