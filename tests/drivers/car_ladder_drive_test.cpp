// Every car of the collection on a long straight, held from a standstill by the player's
// driver: it reaches its cruising speed in about two seconds and runs through its gearbox.
#include <cstdio>

#include "driving_fixture.h"
#include "vehicle/car_settings.h"

namespace {
using namespace drivingtest;

struct StraightRun {
  float cruise = 0;         // the driver's top speed on a straight
  float secondsToCruise = -1;  // to 90 % of it
  int topGear = 0;
  float speedAt8s = 0;
};

class CarLadderDrive : public DrivingInput, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    trackLength = 400;
    char path[32];
    std::snprintf(path, sizeof path, "cars/Car_%02d", GetParam());
    Build(path);
  }
  StraightRun Hold(float seconds) {
    StraightRun run;
    run.cruise = driver->maxSpeed;
    Fingers(1);
    const int frames = int(seconds * 120);
    for (int i = 1; i <= frames; ++i) {
      Frames(1);
      const float v = controller->CurrentSpeed();
      if (run.secondsToCruise < 0 && v >= 0.9f * run.cruise) run.secondsToCruise = i / 120.0f;
      run.topGear = std::max(run.topGear, controller->CurrentGear());
      if (i == 8 * 120) run.speedAt8s = v;
    }
    return run;
  }
};

TEST_P(CarLadderDrive, ReachesCruisingSpeedQuicklyThroughAtLeastThreeGears) {
  const StraightRun run = Hold(8.0f);
  std::printf("[ladder] Car_%02d cruise %.1f, 90%% after %.2f s, top gear %d, %.1f after 8 s\n", GetParam(),
              run.cruise, run.secondsToCruise, run.topGear, run.speedAt8s);
  ASSERT_GT(run.secondsToCruise, 0) << "never reached 90 % of " << run.cruise;
  EXPECT_LE(run.secondsToCruise, 3.25f);
  EXPECT_GE(run.topGear, 3);
  // It holds its speed on the straight rather than running away or sagging.
  EXPECT_NEAR(run.speedAt8s, run.cruise, 0.12f * run.cruise);
  EXPECT_NEAR(car->transform().position().x, 0, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, CarLadderDrive, ::testing::Range(0, 22));
}  // namespace
