// The "car" section of the state dump: the player's car as scripts and tests see it.
#include "drivers/user_input.h"
#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/services/automation.h"
#include "vehicle/car_controller.h"
#include "vehicle/wheel.h"

namespace {
using Json = nlohmann::json;

Json Vec(const plat::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

int WheelsAlive(const VehicleController& vehicle) {
  int alive = 0;
  for (const auto& wheel : vehicle.Wheels) {
    if (wheel && !wheel->IsDead()) ++alive;
  }
  return alive;
}

// Where the car appears on screen (pixels, bottom-left origin); null without a camera or when
// the car is behind it.
Json ScreenPosition(const plat::Vec3& world) {
  plat::Camera* camera = plat::Camera::main();
  if (!camera) return nullptr;
  plat::Vec3 p = camera->WorldToScreenPoint(world);
  if (p.z < 0) return nullptr;
  return Json::array({p.x, p.y});
}

Json CarSection() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  if (!car) return nullptr;
  plat::Vec3 position = car->transform().position();
  plat::Vec3 velocity(0);
  if (auto* rb = car->GetComponent<plat::Rigidbody>()) velocity = rb->velocity();
  CarController* controller = car->GetComponent<CarController>();
  Json out = {{"name", car->name()},
              {"position", Vec(position)},
              {"velocity", Vec(velocity)},
              // The car's roof direction: (0, 1, 0) upright, y below 0 on its roof.
              {"up", Vec(car->transform().up())},
              {"speed", controller ? controller->CurrentSpeed() : glm::length(velocity)},
              {"gear", controller ? Json(controller->CurrentGear()) : Json(nullptr)},
              {"rpm", controller ? Json(controller->EngineRPM) : Json(nullptr)},
              {"wheels_alive", controller ? WheelsAlive(*controller) : 0},
              {"damage_count", controller ? Json(controller->DamageCount) : Json(nullptr)},
              {"screen", ScreenPosition(position)}};
  if (auto* input = car->GetComponent<UserInput>()) {
    out["throttle"] = input->Acceleration();
    out["handbrake"] = input->HandBrake();
    // Bound by the level creation through the template's TargetVehicle, to this very car.
    out["driver_bound"] = input->IsInitialized && input->Vehicle.get() == controller && controller &&
                          controller->CarControl() == static_cast<ICarControl*>(input);
  }
  return out;
}

const bool kRegistered = [] {
  plat::Automation::SetDumpSection("car", CarSection);
  return true;
}();
}  // namespace
