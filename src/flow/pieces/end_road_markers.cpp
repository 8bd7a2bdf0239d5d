#include "flow/pieces/end_road_markers.h"

#include "flow/pieces/level.h"
#include "flow/pieces/level_registry.h"
#include "platform/core/log.h"

PLAT_REGISTER_COMPONENT(EndrRoadRampBegin);
PLAT_REGISTER_COMPONENT(EndRoadTarget);

void EndrRoadRampBegin::Awake() {
  // The end road hangs under the level it was added to; a loose end road falls back on the
  // level being played.
  Level* level = gameObject()->GetComponentInParent<Level>(true);
  if (!level) level = LevelRegistry::I().CurrentLevel.get();
  if (!level) {
    plat::Log::Warning(name(), "End-road ramp marker without a level");
    return;
  }
  level->EndrRoadRampBegin = plat::Ref<EndrRoadRampBegin>(this);
  level_ = plat::Ref<Level>(level);
}

void EndRoadTarget::Start() {
  LevelRegistry& registry = LevelRegistry::I();
  registry.CurrentEndRoadTarget = transform().position();
  registry.CurrentEndRoadTargetObject = plat::Ref<plat::GameObject>(gameObject());
}
