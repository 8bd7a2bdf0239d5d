// The "damage" section of the state dump: what a crash did to the level's current car.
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

Json DamageSection() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  if (!car) return nullptr;
  auto* controller = car->GetComponent<VehicleDamageController>();
  if (!controller) return nullptr;
  Json dead = Json::array(), loose = Json::array(), detached = Json::array();
  for (const DamageableObjectData& data : controller->DamageableObjects()) {
    if (DamageableObject* part = data.Part(); part && part->IsDead()) dead.push_back(part->gameObject()->name());
  }
  for (const auto& ref : controller->DetachableObjects()) {
    DetachableObject* part = ref.get();
    if (!part) continue;
    if (part->IsDetached()) {
      detached.push_back(part->gameObject()->name());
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
          {"detached_parts", detached}};
}

const bool kRegistered = [] {
  plat::Automation::SetDumpSection("damage", DamageSection);
  return true;
}();
}  // namespace
