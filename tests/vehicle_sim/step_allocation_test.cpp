// A driven car's frames allocate nothing once its surfaces are known: the body, drivetrain and
// wheel steps work on what creation built.
#include "../support/allocation_counter.h"
#include "vehicle_fixture.h"

using testsupport::CountingMalloc;
using testsupport::g_allocations;
using testsupport::g_counting;

namespace {

using namespace vehicle_testing;

TEST_F(VehicleTest, DrivingFramesAllocateNothing) {
  btAlignedAllocSetCustom(CountingMalloc, std::free);
  g_counting = true;
  int* volatile probe = new int(1);
  delete probe;
  g_counting = false;
  ASSERT_EQ(g_allocations.load(), 1);

  Detection();
  GameObject* road = Road();
  auto* entity = road->AddComponent<ObjectGroundEntity>();
  entity->GroundConfig = std::make_shared<GroundConfig>();
  BuildCar();
  int shifts = 0;
  controller->OnChangeGearAction.Add([&](int) { ++shifts; });
  Settle();
  driver.accel = 1;
  driver.horizontal = 0.3f;
  Steps(50);
  const int shiftsBefore = shifts;
  g_allocations = 0;
  g_counting = true;
  Steps(400);  // through an up-shift, with steering and drift help
  driver.accel = 0;
  driver.brake = 1;
  Steps(100);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(shifts, shiftsBefore);
  btAlignedAllocSetCustom(std::malloc, std::free);
}

}  // namespace
