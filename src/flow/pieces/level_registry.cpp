/*
 * Holds one process-wide set of slots, built on first use.
 */
#include "flow/pieces/level_registry.h"

#include "flow/pieces/level.h"
#include "flow/pieces/level_complete_box.h"
#include "flow/pieces/level_water.h"

LevelRegistry& LevelRegistry::I() {
  static LevelRegistry registry;
  return registry;
}

void LevelRegistry::Reset() {
  CurrentLevel.reset();
  CurrentLevelCompleteBox.reset();
  CurrentLevelWater.reset();
  // A plain vector does not turn null with its object, so the old point stays until it is
  // overwritten or cleared here.
  CurrentEndRoadTarget = plat::Vec3(0);
  CurrentEndRoadTargetObject.reset();
  EndRoadBestDistance.reset();
  FollowDisabled.Clear();
}
