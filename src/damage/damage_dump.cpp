// The "damage" section of the state dump (what a crash did to the level's current car) and the
// "car_dented:D" condition: the current car has a dent at least D units deep.
#include <charconv>
#include <cmath>
#include <string>

#include "damage/damageable_object.h"
#include "damage/detachable_object.h"
#include "damage/vehicle_damage_controller.h"
#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/services/automation.h"
#include "vehicle/car_controller.h"

namespace {
using Json = nlohmann::json;

VehicleDamageController* CurrentCarDamage() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  return car ? car->GetComponent<VehicleDamageController>() : nullptr;
}

// A depth that does not parse (or is not finite) never holds.
bool CarDented(std::string_view arg) {
  float depth = 0;
  const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), depth);
  if (error != std::errc() || end != arg.data() + arg.size() || !std::isfinite(depth)) return false;
  VehicleDamageController* controller = CurrentCarDamage();
  return controller && controller->DeepestDent() >= depth;
}

Json DamageSection() {
  VehicleDamageController* controller = CurrentCarDamage();
  if (!controller) return nullptr;
  plat::GameObject* car = controller->gameObject();
  Json dead = Json::array(), loose = Json::array(), detached = Json::array(), comeOff = Json::object();
  for (const DamageableObjectData& data : controller->DamageableObjects()) {
    if (DamageableObject* part = data.Part(); part && part->IsDead()) dead.push_back(part->gameObject()->name());
  }
  for (const auto& ref : controller->DetachableObjects()) {
    DetachableObject* part = ref.get();
    if (!part) continue;
    if (part->IsDetached()) {
      detached.push_back(part->gameObject()->name());
      const plat::Vec3 at = part->transform().position();
      comeOff[part->gameObject()->name()] = Json::array({at.x, at.y, at.z});
    } else if (part->IsLoose()) {
      loose.push_back(part->gameObject()->name());
    }
  }
  int meshVertices = 0;
  for (const DamageMeshData& record : controller->DamageableMeshes()) meshVertices += int(record.Verts.size());
  auto* drivetrain = car->GetComponent<CarController>();
  return {{"damage_count", drivetrain ? Json(drivetrain->DamageCount) : Json(nullptr)},
          {"hits", controller->AcceptedHits()},
          {"deepest_dent", controller->DeepestDent()},
          {"vertices_moved", controller->VerticesMoved()},
          {"deformable_vertices", meshVertices},
          {"dead_parts", dead},
          {"loose_parts", loose},
          {"detached_parts", detached},
          // Where the parts that came off lie (world), to see that they stay behind.
          {"detached_positions", comeOff}};
}

const bool kRegistered = [] {
  plat::Automation::SetDumpSection("damage", DamageSection);
  plat::Automation::SetCondition("car_dented", CarDented);
  return true;
}();
}  // namespace
