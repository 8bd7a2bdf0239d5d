// The player's driver allocates nothing per frame: holding, lifting, the ground ray and the route
// pull work on what the first frames built. The driver is ticked by hand between the engine's
// frames, so only its own work is counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "driving_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* CountingMalloc(size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace drivingtest;

TEST_F(DrivingInput, DrivingFramesAllocateNothing) {
  btAlignedAllocSetCustom(CountingMalloc, std::free);
  g_counting = true;
  int* volatile probe = new int(1);
  delete probe;
  g_counting = false;
  ASSERT_EQ(g_allocations.load(), 1);

  Fingers(1);
  Frames(120);  // under way
  driver->SetEnabled(false);
  g_allocations = 0;
  for (int i = 0; i < 300; ++i) {
    const int fingers = i < 240 ? 1 : 0;
    engine.Frame(1.0f / 120);
    g_counting = true;
    driver->Tick(1.0f / 120, fingers);
    g_counting = false;
  }
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(car->transform().position().z, 10);
  btAlignedAllocSetCustom(std::malloc, std::free);
}

}  // namespace
