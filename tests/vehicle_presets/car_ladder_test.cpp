// The 22 cars of the collection as built from their templates: each binds its own driver, every
// wheel gets its preset's tyres, a truck's size is its own, and the tuning climbs with the car.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <tuple>

#include "drivers/user_input.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/resources/resources.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_settings.h"
#include "vehicle/wheel.h"

namespace {

constexpr int kCars = 22;

// The tuning of one car as the game sees it after the preset's first frame.
struct Tuning {
  float topSpeed;
  float mass;
  float torque;
  float frontGrip;
  float damageFactor;
};

class CarLadder : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    plat::Layers::ResetNames();
    saved_ = plat::Resources::ContentDir();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
  }
  void TearDown() override { plat::Resources::SetContentDir(saved_); }

  plat::GameObject* Spawn(int index) {
    char path[32];
    std::snprintf(path, sizeof path, "cars/Car_%02d", index);
    plat::TemplatePtr t = plat::Resources::Load(path);
    if (!t) return nullptr;
    plat::GameObject* car = plat::Resources::Instantiate(*t, nullptr);
    car->transform().SetPosition({index * 20.0f, 0.5f, 0});
    return car;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }

  plat::Engine engine;
  plat::PhysicsWorld world{engine};

 private:
  std::string saved_;
};

TEST_F(CarLadder, EveryCarBindsItsOwnDriverAndGivesEveryWheelItsPresetTyres) {
  for (int i = 0; i < kCars; ++i) {
    SCOPED_TRACE("Car_" + std::to_string(i));
    plat::GameObject* car = Spawn(i);
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<CarController>();
    auto* input = car->GetComponent<UserInput>();
    auto* settings = car->GetComponent<CarSettings>();
    ASSERT_TRUE(controller && input && settings);
    // The template names the car as the driver's vehicle; the level creation's Setup binds it.
    EXPECT_EQ(input->TargetVehicle.get(), static_cast<VehicleController*>(controller));
    input->Setup();
    EXPECT_TRUE(input->IsInitialized);
    EXPECT_EQ(controller->CarControl(), static_cast<ICarControl*>(input));

    Frames(1);  // the preset lands on the first frame
    ASSERT_TRUE(settings->applied());
    const auto& wheelSettings = settings->CSList.at(0).wheelSettings;
    ASSERT_EQ(wheelSettings.size(), controller->Wheels.size()) << "an axle keeps the template's tyres";
    for (size_t k = 0; k < wheelSettings.size(); ++k) {
      plat::WheelCollider* primitive = controller->Wheels[k]->WheelPrimitive.get();
      ASSERT_NE(primitive, nullptr);
      EXPECT_FLOAT_EQ(primitive->forwardFriction().extremumValue, wheelSettings[k].ExtremumValue_Forward) << k;
      EXPECT_FLOAT_EQ(primitive->sidewaysFriction().extremumValue, wheelSettings[k].ExtremumValue_Sideways) << k;
    }
    car->scene()->Destroy(car);
    Frames(1);
  }
}

TEST_F(CarLadder, ATrucksSizeLeavesItsTrailerOut) {
  plat::GameObject* truck = Spawn(16);  // the truck that pulls a trailer
  plat::GameObject* plain = Spawn(1);   // one that does not
  ASSERT_TRUE(truck && plain);
  const float withTrailer = truck->GetComponent<CarController>()->Size();
  const float without = plain->GetComponent<CarController>()->Size();
  // Both trucks are about six units long; the trailer would add another six.
  EXPECT_LT(withTrailer, 8.0f);
  EXPECT_NEAR(withTrailer, without, 1.0f);
}

TEST_F(CarLadder, LaterCarsAreFasterAndTougherAndNoTwoAreTunedAlike) {
  std::vector<Tuning> ladder;
  for (int i = 0; i < kCars; ++i) {
    plat::GameObject* car = Spawn(i);
    ASSERT_NE(car, nullptr);
    auto* settings = car->GetComponent<CarSettings>();
    const CS& preset = settings->CSList.at(0);
    ladder.push_back({preset.maxSpeedUserInput, car->GetComponent<plat::Rigidbody>()->mass(),
                      car->GetComponent<CarController>()->Engine.MaxMotorTorque,
                      preset.wheelSettings.at(0).ExtremumValue_Forward, preset.DamageFactor});
    car->scene()->Destroy(car);
  }
  std::set<std::tuple<float, float, float, float>> seen;
  for (int i = 0; i < kCars; ++i) {
    SCOPED_TRACE("Car_" + std::to_string(i));
    const Tuning& t = ladder[i];
    EXPECT_TRUE(seen.insert({t.topSpeed, t.mass, t.torque, t.frontGrip}).second) << "tuned like another car";
    if (i == 0) continue;
    EXPECT_GT(t.topSpeed, ladder[i - 1].topSpeed);
    EXPECT_LT(t.damageFactor, ladder[i - 1].damageFactor);
  }
}

}  // namespace
