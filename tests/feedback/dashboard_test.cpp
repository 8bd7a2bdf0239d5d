// The dashboard's speed, gear, tachometer and revolution colours against a test car, and the
// road labels that fade once passed.
#include <gtest/gtest.h>

#include "../vehicle_sim/vehicle_fixture.h"
#include "feedback/car_state_ui.h"
#include "feedback/disappearing_text.h"
#include "platform/physics/box_collider.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace {

using plat::GameObject;

// Metres per second times 3.6 or about 2.237: 10 gives 36 km/h or 22.37, shown as 22 mph, and
// 0.625 gives 2.25, shown as 2.
TEST(DashboardReadings, SpeedIsRoundedHalvesToEven) {
  struct Case {
    float metresPerSecond;
    bool miles;
    int shown;
  } cases[] = {{10, false, 36}, {10, true, 22}, {12.5f, false, 45}, {0.625f, false, 2}, {0, false, 0}};
  for (const Case& c : cases) EXPECT_EQ(CarStateUI::ShownSpeed(c.metresPerSecond, c.miles), c.shown) << c.metresPerSecond;
}

// With the cut-off at 6000, 4500 is still low, 4600 to 5700 is medium and 5800 is already high, so
// the top colour comes before the cut-off is reached. Revolutions beyond the cut-off stay high.
TEST(DashboardReadings, RevolutionStateAgainstTheCutOff) {
  struct Case {
    float rpm;
    RpmState state;
  } cases[] = {{4400, RpmState::Low}, {4500, RpmState::Low}, {4600, RpmState::Medium},
               {5700, RpmState::Medium}, {5800, RpmState::High}, {9000, RpmState::High}};
  for (const Case& c : cases) EXPECT_EQ(CarStateUI::StateFor(c.rpm, 6000), c.state) << c.rpm;
  EXPECT_EQ(CarStateUI::GearLabel(-1), "R");
  EXPECT_EQ(CarStateUI::GearLabel(0), "N");
  EXPECT_EQ(CarStateUI::GearLabel(3), "3");
}

// Puts a dashboard beside the base fixture's car. The controller is switched off, so readings
// written by a test stay put until the next frame shows them. Each test calls Initialize itself,
// after the fields are wired.
class DashboardTest : public vehicle_testing::VehicleTest {
 protected:
  void SetUp() override {
    BuildCar();
    controller->SetEnabled(false);  // the test sets every reading
    controller->Engine.MaxRPM = 7000;
    controller->Engine.CutOffRPM = 6000;
    GameObject* board = engine.scene().CreateObject("Dashboard");
    speed = Label("Speed", board);
    gear = Label("Gear", board);
    // Starts at the low-revolution colour, so a blend seen later comes from the revolutions a test
    // sets.
    gear->color = {1, 1, 1, 1};
    fill = engine.scene().CreateObject("Fill", board)->AddComponent<plat::UiImage>();
    needle = engine.scene().CreateObject("Needle", board);
    ui = board->AddComponent<CarStateUI>();
    ui->CurrentSpeedText = speed;
    ui->CurrentGearText = gear;
    ui->FillTachometrImage = fill;
    ui->ArrowRotateTransform = needle;
    // The needle sweeps 240 degrees, from 120 down to -120, while the fill grows from 0 to 0.75.
    // Half of the 7000 maximum therefore means angle 0 and fill 0.375.
    ui->ZeroRpmArrowAngle = 120;
    ui->MaxRpmArrowAnle = -120;
    ui->ZeroRpmFill = 0;
    ui->MaxRpmFill = 0.75f;
    // Green alone tells the three states apart: 1, 0.5 and 0. The colour test relies on that.
    ui->LowRpmColor = {1, 1, 1, 1};
    ui->MediumRpmColor = {1, 0.5f, 0, 1};
    ui->HighRpmColor = {1, 0, 0, 1};
  }
  plat::Text* Label(const char* name, GameObject* parent) {
    auto* t = engine.scene().CreateObject(name, parent)->AddComponent<plat::Text>();
    // A placeholder no reading produces, so a test can tell an untouched label from an updated
    // one.
    t->SetText("-");
    return t;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.01f);
  }
  CarStateUI* ui = nullptr;
  plat::Text* speed = nullptr;
  plat::Text* gear = nullptr;
  plat::UiImage* fill = nullptr;
  GameObject* needle = nullptr;
};

TEST_F(DashboardTest, NothingIsShownUntilInitialised) {
  controller->SetMotion(10, 0);
  Frames(3);
  EXPECT_EQ(speed->text(), "-");
  ui->Initialize(controller);
  Frames(1);
  EXPECT_EQ(speed->text(), "36");
}

// One second holds five refreshes of 0.2 s. Four are accepted too, because the summed frame times
// may put the last one just past the end.
TEST_F(DashboardTest, SpeedRefreshesAtMostOncePerRefreshTime) {
  ui->UpdateSpeedTime = 0.2f;
  ui->Initialize(controller);
  int changes = 0;
  std::string last = speed->text();
  for (int i = 0; i < 100; ++i) {  // one second, a new speed every frame
    // Each step adds 3.6 km/h, so a refresh nearly always changes the shown number and can be
    // counted by its text.
    controller->SetMotion(float(i), 0);
    Frames(1);
    if (speed->text() != last) ++changes;
    last = speed->text();
  }
  EXPECT_LE(changes, 5);
  EXPECT_GE(changes, 4);
}

TEST_F(DashboardTest, GearShowsNeutralDuringAChangeAndReverseAsR) {
  ui->Initialize(controller);
  controller->SetCurrentGear(2);
  Frames(1);
  EXPECT_EQ(gear->text(), "2");
  controller->SetCurrentGear(3);
  // The timer outranks the gear already set to 3. With the controller off it does not run down, so
  // the test clears it by hand.
  controller->ChangeGearTimer = 0.3f;
  Frames(1);
  EXPECT_EQ(gear->text(), "N");
  controller->ChangeGearTimer = 0;
  Frames(1);
  EXPECT_EQ(gear->text(), "3");
  controller->SetCurrentGear(-1);
  Frames(1);
  EXPECT_EQ(gear->text(), "R");
}

TEST_F(DashboardTest, TachometerFollowsTheRevolutionsAndStopsAtTheMaximum) {
  ui->Initialize(controller);
  struct Case {
    float rpm, fill, angle;
  } cases[] = {{0, 0, 120}, {3500, 0.375f, 0}, {7000, 0.75f, -120}, {9000, 0.75f, -120}};
  for (const Case& c : cases) {
    controller->EngineRPM = c.rpm;
    Frames(1);
    EXPECT_NEAR(fill->fillAmount(), c.fill, 1e-5) << c.rpm;
    // Euler angles may come back a full turn away, such as 240 for -120. The remainder folds the
    // difference into -180 to 180 before it is compared.
    const plat::Vec3 euler = needle->transform().localEulerAngles();
    EXPECT_NEAR(std::remainder(euler.z - c.angle, 360.0f), 0, 0.01f) << c.rpm;
  }
}

// The blend lasts ten frames of 0.01 s, so five frames from white to red leave green near 0.5; the
// tolerance allows one frame's step of 0.1.
TEST_F(DashboardTest, ColourBlendsToTheNewStateInATenthOfASecondAndRestartsFromWhereItIs) {
  ui->Initialize(controller);
  controller->EngineRPM = 5800;  // high
  Frames(5);                     // half way
  EXPECT_NEAR(gear->color.g, 0.5f, 0.11f);
  controller->EngineRPM = 5000;  // medium: the new blend starts from the half-way colour
  Frames(1);
  // A blend restarted from white would show about 0.95 here and one restarted from red about 0.05,
  // both outside these bounds.
  EXPECT_GT(gear->color.g, 0.3f);
  EXPECT_LT(gear->color.g, 0.6f);
  Frames(12);
  EXPECT_FLOAT_EQ(gear->color.r, 1);
  EXPECT_FLOAT_EQ(gear->color.g, 0.5f);
  EXPECT_FLOAT_EQ(gear->color.b, 0);
}

TEST_F(DashboardTest, RoadLabelOnExitIgnoresEntriesFadesOnceAndGoes) {
  GameObject* label = engine.scene().CreateObject("Label");
  auto* mesh = label->AddComponent<plat::TextMesh>();
  mesh->SetText("hold to drive!");
  label->AddComponent<plat::BoxCollider>()->SetTrigger(true);
  auto* fade = label->AddComponent<DisappearingText>();
  fade->Text = mesh;
  fade->DisappearTime = 1;
  fade->Action = DisappearAction::OnTriggerExit;
  plat::Collider* passer = car->GetComponent<plat::BoxCollider>();
  fade->OnTriggerEnter(*passer);
  Frames(10);
  EXPECT_FALSE(fade->isFading());
  EXPECT_FLOAT_EQ(mesh->color.a, 1);
  // The handlers are called directly, so the fade's timing does not depend on physics contacts.
  fade->OnTriggerExit(*passer);
  Frames(50);
  EXPECT_NEAR(mesh->color.a, 0.5f, 0.02f);
  fade->OnTriggerExit(*passer);  // does not restart
  // Now 95 frames into a fade of 100, alpha is about 0.05. A restart at the second exit would have
  // left it far above 0.1.
  Frames(45);
  EXPECT_LT(mesh->color.a, 0.1f);
  // Taken while the label still exists; the next ten frames carry the fade past its end, when the
  // object must be gone.
  plat::Ref<GameObject> gone(label);
  Frames(10);
  EXPECT_FALSE(gone);
}

}  // namespace
