// Counts heap allocations around tween updates: a frame of running tweens, and tweens that end
// and start again from the pool, must not allocate.
#include <gtest/gtest.h>

#include <vector>

#include "../../support/allocation_counter.h"
#include "platform/tween/tween_manager.h"

namespace {
// The shared counter replaces every plain form of operator new and delete, so a sanitizer's
// allocator never frees what the counter allocated.
struct CountAlways {
  CountAlways() { testsupport::g_counting = true; }
} countAlways;
auto& g_allocations = testsupport::g_allocations;
}  // namespace

namespace plat {
namespace {

TEST(TweenAllocations, RunningFramesDoNotAllocate) {
  TweenManager tweens;
  std::vector<float> floats(100);
  std::vector<Vec3> vectors(100);
  tweens.SetRandomSource([] { return 0.25f; });
  for (size_t i = 0; i < floats.size(); ++i) {
    float* f = &floats[i];
    Vec3* v = &vectors[i];
    tweens.To([f] { return *f; }, [f](float x) { *f = x; }, 5.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    tweens.Shake([v] { return *v; }, [v](Vec3 x) { *v = x; }, 0.4f, Vec3(1), 20, 90, true).SetLoops(-1);
  }
  tweens.Update(0.01f, 0.01f);  // first frame starts them
  long before = g_allocations.load();
  for (int i = 0; i < 200; ++i) tweens.Update(0.01f, 0.01f);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

TEST(TweenAllocations, ReusedRecordsDoNotAllocate) {
  TweenManager tweens;
  float value = 0;
  float* f = &value;
  auto start = [&] { tweens.To([f] { return *f; }, [f](float x) { *f = x; }, 1.0f, 0.02f); };
  // Warm the pool and the index lists.
  for (int i = 0; i < 4; ++i) {
    start();
    tweens.Update(0.05f, 0.05f);
  }
  long before = g_allocations.load();
  for (int i = 0; i < 100; ++i) {
    start();
    tweens.Update(0.05f, 0.05f);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_LE(tweens.PoolSize(), 2);
}

}  // namespace
}  // namespace plat
