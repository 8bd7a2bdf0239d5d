// The "obstacles" section of the state dump: what the current level's obstacles went through.
#include "damage/barrier.h"
#include "damage/breakable_obstacles.h"
#include "damage/roll_trap.h"
#include "damage/spectators.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/core/game_object.h"
#include "platform/services/automation.h"

namespace {
using Json = nlohmann::json;

template <class T>
std::vector<T*> All(plat::GameObject& root) {
  std::vector<T*> out;
  root.GetComponentsInChildren(out, true);
  return out;
}

Json ObstaclesSection() {
  M_Level* m = M_Level::I();
  Level* level = m ? m->CurrentLevel.get() : nullptr;
  // Without a level manager or a current level the section is a JSON null, which a reader can tell
  // apart from a level whose counts are all zero.
  if (!level) return nullptr;
  plat::GameObject& root = *level->gameObject();
  int breakables = 0, broken = 0;
  // The lambda is generic because the three obstacle types are passed as different vector types;
  // each only needs IsBroken(). The bool adds 0 or 1, so two walls with one broken raise the
  // counters by 2 and 1.
  auto count = [&](auto list) {
    for (auto* o : list) {
      ++breakables;
      broken += o->IsBroken();
    }
  };
  count(All<ObstacleWall>(root));
  count(All<ObstacleGlassHammer>(root));
  count(All<ObstacleRollBallWall>(root));
  int barriers = 0, barriersHit = 0;
  for (Barrier_01* b : All<Barrier_01>(root)) {
    ++barriers;
    barriersHit += b->IsHit();
  }
  int spectators = 0, down = 0;
  for (Character* c : All<Character>(root)) {
    ++spectators;
    down += c->IsRagdoll();
  }
  int launched = 0;
  // Sums what each launcher has fired so far, so logs that have since been destroyed still count.
  for (roll_trap* t : All<roll_trap>(root)) launched += t->Launched();
  return {{"breakables", breakables},     {"obstacles_broken", broken}, {"barriers", barriers},
          {"barriers_hit", barriersHit}, {"spectators", spectators},    {"spectators_down", down},
          {"logs_launched", launched}};
}

// Initialising this constant runs the lambda, which registers the section without a call from
// elsewhere.
const bool kRegistered = [] {
  plat::Automation::SetDumpSection("obstacles", ObstaclesSection);
  return true;
}();
}  // namespace
