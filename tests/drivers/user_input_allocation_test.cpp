// The player's driver allocates nothing per frame: holding, lifting, the ground ray and the route
// pull work on what the first frames built. The driver is ticked by hand between the engine's
// frames, so only its own work is counted.
#include "../support/allocation_counter.h"
#include "driving_fixture.h"

using testsupport::CountingMalloc;
using testsupport::g_allocations;
using testsupport::g_counting;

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
