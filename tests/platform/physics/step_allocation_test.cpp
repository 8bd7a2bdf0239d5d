// The physics step of a driving car allocates nothing once warmed up.
#include "../../support/allocation_counter.h"
#include "car_fixture.h"

using testsupport::CountingMalloc;
using testsupport::g_allocations;
using testsupport::g_counting;

namespace plat::testing {
namespace {

class Bumper : public Component {
  PLAT_COMPONENT(Bumper)
 public:
  int stays = 0;
  void OnCollisionStay(const Collision&) override { ++stays; }
};

TEST_F(CarTest, DrivingStepAllocatesNothing) {
  btAlignedAllocSetCustom(CountingMalloc, std::free);
  // The counter itself works.
  g_counting = true;
  int* volatile probe = new int(1);  // volatile: the pair may not be optimised away
  delete probe;
  btAlignedFree(btAlignedAlloc(16, 16));
  g_counting = false;
  ASSERT_EQ(g_allocations.load(), 2);
  BuildCar();
  // Something resting on the road as well, so contacts are gathered and reported every step.
  GameObject* crate = Box("Crate", {5, 0.5f, 0}, 50);
  auto* bumper = crate->AddComponent<Bumper>();
  Steps(60);
  Motor(600);
  Steer(10);
  Steps(60);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 100; ++i) world.PhysicsStep(0.02f);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(bumper->stays, 100);
  EXPECT_GT(speed(), 2.0f);
}

}  // namespace
}  // namespace plat::testing
