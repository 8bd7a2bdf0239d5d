/*
 * Compares the scene's count of destroyed objects at the end of each frame with the one before,
 * and calls and times the give-back function when the jump is large enough. Live instances are
 * chained through previous_, with g_current as the newest.
 */
#include "platform/core/memory_return.h"

#include <algorithm>
#include <chrono>

#include "platform/core/heap.h"

namespace plat {
namespace {
MemoryReturnSystem* g_current = nullptr;
}

// Starting from the scene's present count keeps earlier destructions from looking like a teardown.
MemoryReturnSystem::MemoryReturnSystem(Scene& scene, std::function<void()> giveBack)
    : scene_(scene),
      giveBack_(giveBack ? std::move(giveBack) : [] { ReturnFreeMemory(); }),
      destroyedSeen_(scene.destroyedObjectCount()),
      previous_(g_current) {
  g_current = this;
}

MemoryReturnSystem::~MemoryReturnSystem() {
  if (g_current == this) g_current = previous_;
}

MemoryReturnSystem* MemoryReturnSystem::Current() { return g_current; }

void MemoryReturnSystem::EndFrame() {
  // Destruction runs after the systems' end of frame: a teardown shows here one frame later,
  // once its memory has been freed.
  const size_t destroyed = scene_.destroyedObjectCount();
  const size_t since = destroyed - destroyedSeen_;
  // Updated even when nothing is returned, so small losses do not add up: 150 objects in one frame
  // and 100 in the next stay below 200.
  destroyedSeen_ = destroyed;
  if (!enabled || since < kTornDownObjects) return;
  const auto start = std::chrono::steady_clock::now();
  giveBack_();
  const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  stats_.returns += 1;
  stats_.totalMicros += micros;
  stats_.longestMicros = std::max(stats_.longestMicros, micros);
}

}  // namespace plat
