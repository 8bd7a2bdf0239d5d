/*
 * Publishes the water in the shared registry and withdraws it on destruction.
 */
#include "flow/pieces/level_water.h"

#include "flow/pieces/level_registry.h"

PLAT_REGISTER_COMPONENT(LevelWater);

void LevelWater::Awake() { LevelRegistry::I().CurrentLevelWater = plat::Ref<LevelWater>(this); }

void LevelWater::OnDestroy() {
  LevelRegistry& registry = LevelRegistry::I();
  // Newer water may have taken the slot since; its entry must stay.
  if (registry.CurrentLevelWater.get() == this) registry.CurrentLevelWater.reset();
}
