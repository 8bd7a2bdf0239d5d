#include "flow/pieces/level_complete_box.h"

#include "flow/pieces/level_registry.h"
#include "platform/core/log.h"

PLAT_REGISTER_COMPONENT(LevelCompleteBox);

void LevelCompleteBox::Awake() {
  if (!gameObject()->CompareTag(kTag)) {
    // The car recognises the finish by its tag; an untagged box would never end the level.
    plat::Log::Warning(name(), "Finish box is not tagged \"LevelCompleteBox\"");
  }
  LevelRegistry::I().CurrentLevelCompleteBox = plat::Ref<LevelCompleteBox>(this);
}

void LevelCompleteBox::OnDestroy() {
  LevelRegistry& registry = LevelRegistry::I();
  if (registry.CurrentLevelCompleteBox.get() == this) registry.CurrentLevelCompleteBox.reset();
}
