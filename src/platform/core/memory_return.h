#pragma once
// Gives the allocator's free pages back to the system after a level has been torn down.
//
// A level is hundreds of objects, meshes and physics shapes made and freed in one go; the
// allocator keeps what was freed, scattered between what lives on, so over thousands of levels
// the resident size creeps up although the live heap does not. Returning the free pages once
// after each teardown keeps it flat. It costs a walk of the free lists (a few hundred
// microseconds), so it runs only at the end of a frame that follows a large teardown, when a
// level is being built behind the loading screen anyway, never in frames of play.
#include <cstddef>
#include <functional>

#include "platform/core/engine.h"

namespace plat {

class MemoryReturnSystem : public EngineSystem {
 public:
  // A teardown at least this large is a level going (play destroys a few objects at a time).
  static constexpr size_t kTornDownObjects = 200;

  struct Stats {
    int returns = 0;
    double totalMicros = 0;
    double longestMicros = 0;
  };

  // `giveBack` returns the free memory (the allocator's, by default).
  explicit MemoryReturnSystem(Scene& scene, std::function<void()> giveBack = {});
  ~MemoryReturnSystem() override;
  MemoryReturnSystem(const MemoryReturnSystem&) = delete;
  MemoryReturnSystem& operator=(const MemoryReturnSystem&) = delete;

  // The most recently made one still alive (for benchmarks that compare with it off), or null.
  static MemoryReturnSystem* Current();

  void EndFrame() override;

  bool enabled = true;
  const Stats& stats() const { return stats_; }

 private:
  Scene& scene_;
  std::function<void()> giveBack_;
  size_t destroyedSeen_ = 0;
  Stats stats_;
  MemoryReturnSystem* previous_ = nullptr;
};

}  // namespace plat
