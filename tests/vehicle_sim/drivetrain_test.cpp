// The drivetrain: automatic gearbox transitions, the rev limiter, torque factor and engine
// braking, brakes and steering help.
#include <algorithm>
#include <vector>

#include "platform/render/particle_system.h"
#include "vehicle/trailer.h"
#include "vehicle_fixture.h"

using namespace vehicle_testing;
using plat::Vec3;

namespace {

// Two starting setups for the drivetrain tests, both ending with a listener that records gear
// changes. Tests then either run whole frames through Steps, or overwrite speed, pedals or slip
// through the probes and call a single step directly, so that no frame recomputes the values they
// set.
class DrivetrainTest : public VehicleTest {
 protected:
  // The listener is added after the car has settled, so gears starts empty and holds only what the
  // test itself causes.
  void OnGround() {
    Detection();
    Road();
    BuildCar();
    Settle();
    controller->OnChangeGearAction.Add([this](int g) { gears.push_back(g); });
  }
  // With no road and no gravity the wheels never touch anything. No frame has run on return,
  // unlike OnGround.
  void InTheAir() {
    Detection();
    BuildCar({0, 500, 0});
    body->SetUseGravity(false);
    controller->OnChangeGearAction.Add([this](int g) { gears.push_back(g); });
  }
  // The table starts with reverse and neutral, so first gear's 3.5 * 3.4 = 11.9 sits at index 2;
  // the gear number itself cannot be used as the index.
  float Ratio() const { return controller->AllGearsRatio[size_t(controller->CurrentGearIndex())]; }
  // Gears reported through OnChangeGearAction, oldest first. One step can add two entries, which
  // is how a gear held for less than a step can still be observed.
  std::vector<int> gears;
};

TEST_F(DrivetrainTest, RatioTableAndWheelSubsetsAreBuiltAtCreation) {
  OnGround();
  // Each entry is a gear's ratio times the main ratio 3.4, with reverse negated: -10.88, 0, 11.9,
  // 7.48, 5.1, 3.74, 3.06.
  const std::vector<float> expected = {-3.2f * 3.4f, 0, 3.5f * 3.4f, 2.2f * 3.4f, 1.5f * 3.4f, 1.1f * 3.4f, 0.9f * 3.4f};
  ASSERT_EQ(controller->AllGearsRatio.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(controller->AllGearsRatio[i], expected[i]) << i;
  ASSERT_EQ(controller->DriveWheels.size(), 2u);
  // BuildCar marks the wheels from index 2 on as driven, so the rear left comes first.
  EXPECT_EQ(controller->DriveWheels[0].get(), wheels[2]);
  EXPECT_EQ(controller->SteeringWheels.size(), 2u);
  EXPECT_FLOAT_EQ(controller->MaxMotorTorque, 75.0f);  // split between the two drive wheels
  EXPECT_FLOAT_EQ(controller->WheelMaxSteerAngle, 1.0f);
  // Gears stay inside the table.
  controller->SetCurrentGear(9);
  EXPECT_EQ(controller->CurrentGear(), 5);
  controller->SetCurrentGear(-4);
  EXPECT_EQ(controller->CurrentGear(), -1);
  controller->SetCurrentGear(5);
  // Ends any running change, so that the refusal below can only come from the top of the table.
  controller->ChangeGearTimer = 0;
  controller->NextGear();
  EXPECT_EQ(controller->CurrentGear(), 5) << "no gear above the top";
  // A refused shift must not start the change timer either, or it would cut the torque for
  // nothing.
  EXPECT_FALSE(controller->InChangeGear());
  controller->SetCurrentGear(-1);
  controller->PrevGear();
  EXPECT_EQ(controller->CurrentGear(), -1) << "nothing below reverse";
}

TEST_F(DrivetrainTest, AtRestInNeutralThrottleSelectsFirstInTheSameStep) {
  OnGround();
  driver.accel = 1;
  Steps(1);
  EXPECT_EQ(controller->CurrentGear(), 1);
  // Exactly one entry: first is selected directly, with no gear in between.
  EXPECT_EQ(gears, std::vector<int>{1});
}

TEST_F(DrivetrainTest, AtRestInNeutralBrakeSelectsReverseAndSwapsThePedals) {
  OnGround();
  driver.brake = 1;
  driver.accel = 0.25f;
  Steps(1);
  EXPECT_EQ(controller->CurrentGear(), -1);
  EXPECT_EQ(gears, std::vector<int>{-1});
  Steps(1);
  // In reverse the driver's brake input of 1 arrives as acceleration and the throttle input of
  // 0.25 as brake. This is read one frame after the shift, with the gear already at -1 when the
  // frame starts.
  EXPECT_FLOAT_EQ(controller->CurrentAcceleration(), 1.0f);
  EXPECT_FLOAT_EQ(controller->CurrentBrake(), 0.25f);
  // Holding only the reverse pedal backs the car up.
  driver.accel = 0;
  Steps(100);
  EXPECT_LT(ForwardSpeed(), -1.0f);
  EXPECT_EQ(controller->VehicleDirection(), -1);
  // Let go and hold the throttle: in reverse it brakes; once stopped the gearbox passes through
  // neutral into first and the car drives forwards.
  driver.brake = 0;
  driver.accel = 1;
  // 250 frames are 5 s, enough to brake to a stop, change gear twice and pull away.
  Steps(250);
  EXPECT_GT(ForwardSpeed(), 1.0f);
  EXPECT_EQ(controller->CurrentGear(), 1);
  // Needs to be an ASSERT: with fewer than two entries the unsigned size() - 2 below would wrap
  // round and index far outside the vector.
  ASSERT_GE(gears.size(), 3u);
  EXPECT_EQ(gears[gears.size() - 2], 0);
  EXPECT_EQ(gears.back(), 1);
}

// Holds the throttle for 6000 frames, 120 s of simulated time, and turns the InCutOff flag into
// start and end events by comparing it with the previous frame.
TEST_F(DrivetrainTest, RevLimiterCutsForAboutATenthAndEndsAtTheTarget) {
  InTheAir();
  // Left automatic, the gearbox would answer the held throttle by selecting first in the first
  // step.
  controller->Gearbox.AutomaticGearBox = false;  // stays in neutral and revs freely
  driver.accel = 1;
  int cuts = 0;
  int backfires = 0;
  controller->BackFireAction.Add([&] { ++backfires; });
  // InCutOff as it was after the previous frame; it has to be updated last in the loop, or no edge
  // would ever be seen.
  bool wasCutting = false;
  float cutStart = 0;
  std::vector<float> cutLengths;
  for (int i = 0; i < 6000; ++i) {
    Steps(1);
    if (controller->InCutOff && !wasCutting) {
      ++cuts;
      cutStart = plat::Time::fixedTime();
      // A cut may only start once the engine has reached CutOffRPM.
      EXPECT_GE(controller->EngineRPM, controller->Engine.CutOffRPM);
    }
    if (!controller->InCutOff && wasCutting) {
      cutLengths.push_back(plat::Time::fixedTime() - cutStart);
      // The cut ends at the target; the same step then revs on from there.
      const float revved = 6400.0f + (7000.0f - 6400.0f) * 15 * kStep;
      // One step of revving from the target: 6400 + 600 * 15 * 0.02 = 6580 rpm. Reading exactly
      // 6400 here would mean the step that ends the cut did not rev on.
      EXPECT_NEAR(controller->EngineRPM, revved, 0.01f);
    }
    wasCutting = controller->InCutOff;
  }
  EXPECT_EQ(controller->CurrentGear(), 0);
  // Guards the division below and makes the sample large enough for the backfire share to mean
  // something.
  ASSERT_GT(cuts, 150);
  for (float length : cutLengths) {
    // Time moves in steps of 0.02 s, so a cut lasts a whole number of steps, from five (0.1 s) to
    // seven (0.14 s). The small margin absorbs rounding in the difference of two float times.
    EXPECT_GE(length, 0.1f - 1e-4f);
    EXPECT_LE(length, 0.14f + 1e-4f);
  }
  // About one cut in five backfires.
  const float share = float(backfires) / float(cuts);
  // With 150 cuts at one in five, the share has a standard deviation of about 0.033, so this band
  // leaves three of them on either side. The fixture also seeds the random generator.
  EXPECT_GT(share, 0.1f);
  EXPECT_LT(share, 0.3f);
}

// TorqueFactor is static, so the rule is checked on plain numbers without building a car.
TEST_F(DrivetrainTest, TorqueFactorGivesFullTorqueUpToTheTargetAndBrakesBeyondTwice) {
  struct Case {
    float target, wheel, factor;
  };
  // Above the target, the expected values follow 2 * target / wheel - 1: 200 / 150 - 1 = 1/3, 200
  // / 400 - 1 = -0.5, and towards -1 for very fast wheels. A still wheel would divide by zero in
  // that formula and must give 1. With a target of 0 a turning wheel gives -1.
  const Case cases[] = {
      {100, 0, 1},        // a still wheel
      {100, -50, 1},      // turning against the gear
      {100, 50, 1},       // below the target
      {100, 100, 1},      // at the target
      {100, 150, 1.0f / 3},
      {100, 200, 0},      // exactly twice: nothing
      {100, 400, -0.5f},  // beyond: engine braking
      {100, 100000, -1.0f + 0.002f},
      {-100, -200, 0},    // reverse, same rule
      {-100, -50, 1},
      {0, 50, -1},        // neutral ratio
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CarProbe::TorqueFactor(c.target, c.wheel), c.factor, 1e-5f) << c.target << " " << c.wheel;
  }
}

TEST_F(DrivetrainTest, WheelInTheAirGetsFivePercentOfTheTorque) {
  struct Case {
    bool ground;
    float share;
  };
  for (const Case c : {Case{true, 1.0f}, Case{false, 0.05f}}) {
    SCOPED_TRACE(c.ground ? "on the ground" : "in the air");
    if (c.ground) {
      OnGround();
    } else {
      InTheAir();
    }
    // Keeps first gear engaged whatever the revs and wheel contact say.
    controller->Gearbox.AutomaticGearBox = false;
    controller->SetCurrentGear(1);
    driver.accel = 1;
    Steps(1);
    // The curve takes thousands of rpm, so 3500 rpm is looked up at 3.5. MaxMotorTorque is already
    // the share of one wheel, 75. No torque factor appears because after a single step the wheel
    // is still below its target speed, where the factor is 1.
    const float expected = controller->Engine.MotorTorqueFromRpmCurve.Evaluate(controller->EngineRPM * 0.001f) *
                           controller->MaxMotorTorque * Ratio() * c.share;
    EXPECT_NEAR(wheels[2]->WheelPrimitive->motorTorque(), expected, std::abs(expected) * 1e-4f);
    EXPECT_EQ(wheels[0]->WheelPrimitive->motorTorque(), 0.0f) << "front wheels are not driven";
    // The next pass builds its own car and detection object, so these must be gone at once and not
    // at some later frame. Only the grounded pass made a road, hence the check.
    engine.scene().DestroyImmediate(car);
    engine.scene().DestroyImmediate(engine.scene().Find("GroundDetection"));
    if (GameObject* road = engine.scene().Find("Road")) engine.scene().DestroyImmediate(road);
  }
}

// Follows one manual shift: the gear number changes at once, but torque and further shifts wait
// until the change time has run out.
TEST_F(DrivetrainTest, GearChangeBlocksTorqueAndFurtherShifts) {
  OnGround();
  controller->Gearbox.AutomaticGearBox = false;
  driver.accel = 1;
  controller->NextGear();
  EXPECT_EQ(controller->CurrentGear(), 1);
  EXPECT_TRUE(controller->InChangeGear());
  controller->NextGear();
  controller->PrevGear();
  EXPECT_EQ(controller->CurrentGear(), 1) << "ignored during the change";
  // 0.1 s into the change, the throttle held down still gives no torque at all.
  Steps(5);
  EXPECT_EQ(wheels[2]->WheelPrimitive->motorTorque(), 0.0f);
  Steps(20);  // past the 0.3 s change
  EXPECT_FALSE(controller->InChangeGear());
  EXPECT_GT(wheels[2]->WheelPrimitive->motorTorque(), 0.0f);
  // The two ignored calls must not have notified listeners either.
  EXPECT_EQ(gears, std::vector<int>{1});
}

// All cases have the revs and throttle for an up-shift; only wheel contact and slip differ. In the
// air case no frame has run, so no wheel has found ground yet.
TEST_F(DrivetrainTest, UpShiftNeedsGroundedDriveWheelsWithoutWheelspin) {
  struct Case {
    bool ground;
    float slip;
    int gearAfter;
    const char* what;
  };
  const Case cases[] = {
      {true, 0.0f, 2, "grounded, gripping"},
      {true, 0.8f, 1, "a drive wheel spinning"},
      {false, 0.0f, 1, "no drive wheel on the ground"},
  };
  for (const Case& c : cases) {
    if (c.ground) {
      OnGround();
    } else {
      InTheAir();
    }
    controller->SetCurrentGear(1);
    // Pedals, revs and slip are set by hand and TransmissionStep is called directly, since a whole
    // frame would recompute them from the driver and the wheels.
    controller->SetPedals(1, 0);
    controller->EngineRPM = 6600;
    // Only one of the two drive wheels gets the slip, so a single spinning wheel must be enough to
    // hold the gear.
    wheels[3]->SetSlips(c.slip, 0);
    controller->TransmissionStep(kStep);
    EXPECT_EQ(controller->CurrentGear(), c.gearAfter) << c.what;
    // Setting a gear with SetCurrentGear starts no change; only a real shift does.
    EXPECT_EQ(controller->InChangeGear(), c.gearAfter == 2) << c.what;
    engine.scene().DestroyImmediate(car);
    engine.scene().DestroyImmediate(engine.scene().Find("GroundDetection"));
    if (GameObject* road = engine.scene().Find("Road")) engine.scene().DestroyImmediate(road);
  }
}

// Two rules meet here. Second and higher gears drop below 3000 rpm, while first is left only when
// the revs plus 10 are not above the idle speed of 700: 2000 + 10 is above it, 690 + 10 is not.
TEST_F(DrivetrainTest, DownShiftRules) {
  struct Case {
    int gear;
    float rpm;
    float accel;
    int gearAfter;
    const char* what;
  };
  const Case cases[] = {
      {1, 2000, 1, 1, "first at 2000 rpm stays: 2010 > 700"},
      {2, 2900, 1, 1, "second below 3000 drops to first"},
      {3, 3100, 1, 3, "third above 3000 stays"},
      {1, 690, 1, 0, "first within 10 rpm of idle drops to neutral"},
  };
  OnGround();
  for (const Case& c : cases) {
    controller->SetCurrentGear(c.gear);
    // A down-shift in the previous case leaves the timer running, which would block the shift this
    // case expects.
    controller->ChangeGearTimer = 0;
    controller->EngineRPM = c.rpm;
    controller->SetPedals(c.accel, 0);
    // Must follow SetCurrentGear, so that only changes made by the step are judged.
    gears.clear();
    controller->TransmissionStep(kStep);
    // Neutral with the throttle held goes straight back to first in the same step.
    const int settled = c.gearAfter == 0 ? 1 : c.gearAfter;
    EXPECT_EQ(controller->CurrentGear(), settled) << c.what;
    if (c.gearAfter != c.gear) {
      ASSERT_FALSE(gears.empty()) << c.what;
      // The final gear cannot show the visit to neutral, because first is selected again before
      // the step ends; only the first notification does.
      EXPECT_EQ(gears.front(), c.gearAfter) << c.what;
      // The full time is still left after the step, also when neutral was followed by first in
      // that same step.
      EXPECT_NEAR(controller->ChangeGearTimer, controller->Gearbox.ChangeDownGearTime, 1e-6f) << c.what;
    } else {
      EXPECT_TRUE(gears.empty()) << c.what;
    }
  }
}

// The settled car is standing still. Without throttle it goes to neutral directly, even from
// third, and from reverse as well; half throttle keeps the gear.
TEST_F(DrivetrainTest, StoppedCarWithoutThrottleReturnsToNeutral) {
  struct Case {
    int gear;
    float accel;
    int gearAfter;
  };
  const Case cases[] = {{1, 0, 0}, {3, 0, 0}, {-1, 0, 0}, {1, 0.5f, 1}, {-1, 0.5f, -1}};
  OnGround();
  for (const Case& c : cases) {
    controller->SetCurrentGear(c.gear);
    controller->ChangeGearTimer = 0;
    // Above the 3000 rpm down-shift limit, so the drop out of third can only come from standing
    // still.
    controller->EngineRPM = 3500;
    controller->SetPedals(c.accel, 0);
    controller->TransmissionStep(kStep);
    EXPECT_EQ(controller->CurrentGear(), c.gearAfter) << c.gear << " " << c.accel;
  }
}

// Taking the driver away must leave zero demands rather than the last ones read, and the gearbox
// stays in neutral because no pedal calls for a gear.
TEST_F(DrivetrainTest, NoDriverMeansNoDemands) {
  OnGround();
  controller->SetCarControl(nullptr);
  Steps(3);
  EXPECT_EQ(controller->CurrentAcceleration(), 0.0f);
  EXPECT_EQ(controller->CurrentBrake(), 0.0f);
  EXPECT_EQ(controller->CurrentGear(), 0);
}

TEST_F(DrivetrainTest, BrakesHandBrakeAndBothPedals) {
  struct Case {
    float accel, brake;
    bool handBrake;
    float front, rear;
    const char* what;
  };
  // Brake torque is the pedal times the wheel's maximum of 800, so 0.5 gives 400. With the hand
  // brake on, the pedal's 0.3 is ignored: the front wheels get 0, not 240. With both pedals down
  // the front wheels hold the car while the rear ones stay free to spin.
  const Case cases[] = {
      {0, 0.5f, false, 400, 400, "brake pedal: every wheel"},
      {0, 0.3f, true, 0, 800, "hand brake: only its wheels, at full torque"},
      {1, 1, false, 800, 0, "both pedals: the driven wheels are free"},
      {1, 0, false, 0, 0, "throttle only"},
  };
  OnGround();
  for (const Case& c : cases) {
    controller->SetPedals(c.accel, c.brake);
    // The hand brake comes straight from the driver, whereas the pedals come from the values set
    // by the probe.
    driver.handBrake = c.handBrake;
    controller->BrakeStep();
    EXPECT_FLOAT_EQ(wheels[0]->WheelPrimitive->brakeTorque(), c.front) << c.what;
    EXPECT_FLOAT_EQ(wheels[3]->WheelPrimitive->brakeTorque(), c.rear) << c.what;
  }
}

TEST_F(DrivetrainTest, BothPedalsAtAStandstillSpinTheCarOnTheSpot) {
  OnGround();
  driver.accel = 1;
  driver.brake = 1;
  driver.horizontal = 1;
  controller->SetCurrentGear(1);
  // A speed of 0.5 counts as standing still here.
  controller->SetMotion(0.5f, 0);
  controller->SetPedals(1, 1);
  controller->SteeringStep(kStep);
  // A single steering step with full right input turns the body itself, giving a yaw rate of 0.2
  // rad/s; positive is to the right.
  EXPECT_NEAR(body->angularVelocity().y, 0.2f, 1e-5f);
}

// Full lock is 25 degrees. The speed-dependent limit scales it only while the velocity angle is
// within 90 degrees of straight ahead; beyond that the driver may use the whole lock.
TEST_F(DrivetrainTest, SteeringLimitAppliesOnlyWhileMovingForwardish) {
  struct Case {
    float velocityAngle;
    float expected;
    const char* what;
  };
  OnGround();
  const float limit = controller->Steer.SteerLimitCurve.Evaluate(10);
  const Case cases[] = {
      {0, 25 * limit, "straight: limited"},
      {150, 25, "sliding backwards past 90: not limited"},
      {-95, 25, "sideways past 90: not limited"},
  };
  driver.horizontal = 1;
  for (const Case& c : cases) {
    // Starts each case from straight ahead; the angle then builds up over 200 steps, 4 s, to its
    // final value.
    controller->CurrentSteerAngle = 0;
    controller->SetCurrentGear(0);  // no drift help
    for (int i = 0; i < 200; ++i) {
      controller->SetMotion(10, c.velocityAngle);
      controller->SteeringStep(kStep);
    }
    EXPECT_NEAR(controller->CurrentSteerAngle, c.expected, 1e-3f) << c.what;
    // The front wheels have a steer percentage of 1 and take the whole angle; the rear ones have 0
    // and stay straight.
    EXPECT_NEAR(wheels[0]->WheelPrimitive->steerAngle(), c.expected, 1e-3f) << c.what;
    EXPECT_EQ(wheels[2]->WheelPrimitive->steerAngle(), 0.0f) << c.what;
  }
}

// The driver does not steer, so the angle comes from the help alone: the velocity angle times
// HelpDriftIntensity, limited to 25 degrees either way. The second loop starts from the first
// one's result and must cross the centre.
TEST_F(DrivetrainTest, DriftHelpSteersIntoTheSlide) {
  OnGround();
  controller->SetCurrentGear(2);
  driver.horizontal = 0;
  for (int i = 0; i < 300; ++i) {
    controller->SetMotion(15, 20);  // sliding to the right
    controller->SteeringStep(kStep);
  }
  EXPECT_NEAR(controller->CurrentSteerAngle, 20 * controller->Steer.HelpDriftIntensity, 1e-3f);
  for (int i = 0; i < 300; ++i) {
    controller->SetMotion(15, -60);  // far to the left: capped at full lock
    controller->SteeringStep(kStep);
  }
  EXPECT_NEAR(controller->CurrentSteerAngle, -25.0f, 1e-3f);
}

// One long drive through pulling away, up-shifts, coasting, braking and reversing. Each part
// starts from the state the previous one left, so their order matters.
TEST_F(DrivetrainTest, AcceleratesShiftsUpAndSlowsUnderAConstantDemand) {
  OnGround();
  driver.accel = 1;
  float lastSpeed = 0;
  int topGear = 0;
  for (int second = 0; second < 12; ++second) {
    Steps(50);
    topGear = std::max(topGear, controller->CurrentGear());
    // A steady gain is demanded only for the first four seconds; later blocks may include shifts
    // or reach a speed where little is gained.
    if (second < 4) {
      EXPECT_GT(ForwardSpeed(), lastSpeed) << "second " << second;
    }
    lastSpeed = ForwardSpeed();
  }
  EXPECT_GT(ForwardSpeed(), 15.0f);
  EXPECT_GE(topGear, 2);
  EXPECT_EQ(controller->VehicleDirection(), 1);
  ASSERT_GE(gears.size(), 2u);
  EXPECT_EQ(gears[0], 1);
  EXPECT_EQ(gears[1], 2);
  EXPECT_GT(controller->EngineRPM, controller->MinRPM());
  EXPECT_TRUE(controller->VehicleIsGrounded());

  // Letting go: the car coasts slower.
  driver.accel = 0;
  const float coastStart = ForwardSpeed();
  Steps(100);
  EXPECT_LT(ForwardSpeed(), coastStart);
  EXPECT_EQ(wheels[2]->WheelPrimitive->motorTorque(), 0.0f);

  // Braking stops it; held on, the automatic gearbox goes through neutral into reverse.
  driver.brake = 1;
  float slowest = ForwardSpeed();
  bool reverseBeforeStop = false;
  for (int i = 0; i < 400; ++i) {
    Steps(1);
    // Compared before slowest takes in this frame's speed, so reverse counts as too early unless
    // some earlier frame had already come down to 1 unit/s.
    if (controller->CurrentGear() < 0 && slowest > 1.0f) reverseBeforeStop = true;
    slowest = std::min(slowest, std::abs(ForwardSpeed()));
  }
  EXPECT_LT(slowest, 1.0f);
  EXPECT_FALSE(reverseBeforeStop);
  EXPECT_EQ(controller->CurrentGear(), -1);
  EXPECT_LT(ForwardSpeed(), -0.5f);
  // The starting neutral was never reported, and the up-shifts do not pass through it, so the only
  // entry is the one between first and reverse.
  EXPECT_EQ(std::count(gears.begin(), gears.end(), 0), 1);
}

TEST_F(DrivetrainTest, BackfireParticlesEmitOnTheBackfireEvent) {
  Detection();
  GameObject* fx = engine.scene().CreateObject("Backfire");
  auto* ps = fx->AddComponent<plat::ParticleSystem>();
  car = nullptr;
  // The effect is named in the template's engine settings before creation.
  auto* built = [&] {
    car = engine.scene().CreateObject("Car");
    // Kept inactive so that the effect is already in the list when activation creates the car.
    // BuildCar is not used, so the fixture's controller, body and wheels stay null in this test.
    car->SetActive(false);
    car->AddComponent<plat::Rigidbody>();
    GameObject* view = engine.scene().CreateObject("Body", car);
    view->AddComponent<plat::MeshFilter>()->SetSharedMesh(plat::meshgen::Box());
    view->AddComponent<plat::MeshRenderer>();
    auto* c = car->AddComponent<CarProbe>();
    c->Engine.BackFireParticles.emplace_back(ps);
    car->SetActive(true);
    return c;
  }();
  const int before = ps->particleCount();
  built->PlayBackfireWithProbability(1.0f);
  // One backfire emits two particles from the system.
  EXPECT_EQ(ps->particleCount(), before + 2);
  built->PlayBackfireWithProbability(-1.0f);
  EXPECT_EQ(ps->particleCount(), before + 2);
  // This car has no wheels at all; creation logs that and still leaves a car that can play its
  // effects.
  EXPECT_TRUE(LogHas("Car without drive wheels"));
}

}  // namespace

namespace {

// The steering wheel has to exist before activation because its resting tilt is read when the car
// is created, which is why it is added through beforeActivate. That hook also fills wheelObject,
// so the pointer is valid only after BuildCar.
TEST_F(DrivetrainTest, VisualSteeringWheelTurnsWithTheSteerAngle) {
  Detection();
  Road();
  GameObject* wheelObject = nullptr;
  beforeActivate = [&] {
    wheelObject = engine.scene().CreateObject("SteeringWheel", car);
    wheelObject->transform().SetLocalEulerAngles({-20, 0, 0});
    controller->SteerWheel = plat::Ref<GameObject>(wheelObject);
    controller->SteerWheelMaxAngle = 450;
  };
  BuildCar();
  // Euler angles read back between 0 and 360, so the -20 set above returns as 340.
  EXPECT_NEAR(controller->SteerWheelStartXAngle, 340.0f, 1e-3f) << "read at creation, in [0, 360)";
  driver.horizontal = 1;
  Steps(60);
  ASSERT_NEAR(controller->CurrentSteerAngle, 25.0f, 1e-3f);
  // At full lock the wheel turns by its whole maximum, 25 / 25 * 450 degrees. The turn stands on
  // the right of the product, so it happens about the wheel's own tilted axis.
  const plat::Quat expected = glm::angleAxis(glm::radians(340.0f), Vec3(1, 0, 0)) *
                              glm::angleAxis(glm::radians(450.0f), Vec3(0, 0, -1));
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_NEAR(std::abs(glm::dot(wheelObject->transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(DrivetrainTest, TrailerCouplesWhenItsConnectorIsInReach) {
  Detection();
  BuildCar({0, 50, 0});
  body->SetUseGravity(false);
  const int connectorLayer = 12;
  // A mask has one bit per layer, so layer 12 is 1 << 12 and not 12.
  controller->TrailerConnectorMask = 1 << connectorLayer;
  GameObject* trailerObject = engine.scene().CreateObject("Trailer");
  trailerObject->transform().SetPosition({0, 50, -4});
  trailerObject->AddComponent<plat::Rigidbody>()->SetUseGravity(false);
  auto* trailer = trailerObject->AddComponent<Trailer>();
  GameObject* connector = engine.scene().CreateObject("Connector", trailerObject);
  connector->SetLayer(connectorLayer);
  auto* connectorCollider = connector->AddComponent<plat::BoxCollider>();
  GameObject* stranger = engine.scene().CreateObject("Stranger");
  auto* strangerCollider = stranger->AddComponent<plat::BoxCollider>();
  int heard = 0;
  controller->OnConnectTrailer.Add([&] { ++heard; });

  // The trigger callbacks are called by hand, so the test does not depend on the positions of the
  // colliders.
  controller->OnTriggerEnter(*strangerCollider);
  EXPECT_FALSE(controller->CanConnectTrailer()) << "not a connector layer";
  controller->TryConnectDisconnectTrailer();
  EXPECT_EQ(heard, 0) << "nothing in reach";

  controller->OnTriggerEnter(*connectorCollider);
  EXPECT_TRUE(controller->CanConnectTrailer());
  // The connector is a child object, yet what is found is the Trailer on its parent.
  EXPECT_EQ(controller->NearestTrailer.get(), trailer);
  // The same call couples and uncouples, depending on whether a trailer is connected.
  controller->TryConnectDisconnectTrailer();
  EXPECT_EQ(controller->ConnectedTrailer.get(), trailer);
  EXPECT_EQ(trailer->ConnectedCar(), controller);
  EXPECT_NE(trailerObject->GetComponent<plat::HingeJoint>(), nullptr);
  // Leaving the connector's reach keeps a coupled trailer.
  controller->OnTriggerExit(*connectorCollider);
  EXPECT_TRUE(controller->CanConnectTrailer());

  controller->TryConnectDisconnectTrailer();
  // The joint is checked only after a frame has passed, which gives its removal time to take
  // effect.
  Steps(1);
  EXPECT_EQ(controller->ConnectedTrailer.get(), nullptr);
  EXPECT_EQ(trailer->ConnectedCar(), nullptr);
  EXPECT_EQ(trailerObject->GetComponent<plat::HingeJoint>(), nullptr);
  // The event fires on coupling and again on uncoupling, so listeners must look at
  // ConnectedTrailer to tell which it was.
  EXPECT_EQ(heard, 2);
  // With nothing coupled any more, leaving the connector's reach now forgets the trailer.
  controller->OnTriggerExit(*connectorCollider);
  EXPECT_FALSE(controller->CanConnectTrailer());
  EXPECT_EQ(controller->NearestTrailer.get(), nullptr);
}

TEST_F(DrivetrainTest, TruckTrailGoesWithTheCar) {
  Detection();
  BuildCar({0, 50, 0});
  GameObject* trail = engine.scene().CreateObject("TruckTrail");
  // Turns false once the object is destroyed, so it can be tested where a plain pointer would
  // dangle.
  plat::Ref<GameObject> watch(trail);
  controller->TruckTrail = plat::Ref<GameObject>(trail);
  // The trail is not a child of the car, so it can only disappear because the car destroys what
  // TruckTrail refers to.
  engine.scene().Destroy(car);
  Steps(2);
  EXPECT_FALSE(watch);
}

}  // namespace
