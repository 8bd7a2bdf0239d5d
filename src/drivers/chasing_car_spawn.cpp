#include "drivers/chasing_car_spawn.h"

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/resources/resources.h"

PLAT_REGISTER_COMPONENT(ChasingCarSpawn);

void ChasingCarSpawn::Start() {
  if (Template.empty()) {
    plat::Log::Warning(name(), "ChasingCarSpawn without a template: no car chases here");
    return;
  }
  // A chaser needs a car to chase: a level template looked at on its own sends none.
  M_Level* level = M_Level::I();
  if (!level) return;
  if (!level->CurrentCar) {
    plat::Log::Warning(name(), "No car in play for the chasing car to follow: none is placed");
    return;
  }
  // Loaded with the level's other templates already in memory; the loader names a missing one.
  plat::TemplatePtr t = plat::Resources::Load(Template);
  if (!t) return;
  const plat::Transform& here = transform();
  plat::GameObject* car = plat::Resources::Instantiate(*t, here.position(), here.rotation(), gameObject()->parent());
  if (car) car->SetName(gameObject()->name());
  SpawnedCar = car;
}

void ChasingCarSpawn::Fields(plat::FieldVisitor& f) {
  f("Template", Template);
  f("SpawnedCar", SpawnedCar);
}
