// The `memory` section of the state dump: what the process holds between levels. A level's own
// objects come and go with it; "kept_objects" are the managers, screens and whatever else
// outlives a level, which must not grow with the number of levels played. Only counts the run
// decides: a dump must come out the same for the same seed and script, which byte figures of
// the allocator would not (bench_memory shows those).
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/core/scene.h"
#include "platform/services/automation.h"
#include "platform/tween/tween_manager.h"

namespace {
nlohmann::json MemorySection() {
  const plat::Scene* scene = plat::Scene::Current();
  if (!scene) return nullptr;
  M_Level* m = M_Level::I();
  Level* level = m ? m->CurrentLevel.get() : nullptr;
  const size_t levelObjects = level ? level->gameObject()->TreeSize() : 0;
  const plat::TweenManager& tweens = plat::TweenManager::Instance();
  nlohmann::json section = {{"scene_objects", scene->objectCount()},
                            {"level_objects", levelObjects},
                            {"kept_objects", scene->objectCount() - levelObjects},
                            {"components", scene->liveComponentCount()},
                            {"tweens", tweens.ActiveCount()},
                            {"tween_pool", tweens.PoolSize()}};
  return section;
}

const bool kRegistered = [] {
  plat::Automation::SetDumpSection("memory", MemorySection);
  return true;
}();
}  // namespace
