/*
 * Simulates a car's drivetrain and handles coupling a trailer. Awake builds the ratio table and
 * the lists of drive and steering wheels, which the physics steps then rely on. In FixedUpdate,
 * EngineStep turns the pedals into CurrentAcceleration_, CurrentBrake_ and EngineRPM; the
 * transmission, brake and steering steps read these, so it has to run first. TransmissionStep
 * applies torque before it picks a gear, so a new gear's ratio acts from the next step on. Trigger
 * events remember a nearby trailer until a connect call uses it.
 */
#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "vehicle/action_extentions.h"
#include "vehicle/mask_extentions.h"
#include "vehicle/trailer.h"
#include "vehicle/wheel.h"

PLAT_REGISTER_COMPONENT(CarController);
PLAT_REGISTER_COMPONENT(TruckController);

using plat::math::Approximately;
using plat::math::Clamp;
using plat::math::Clamp01;
using plat::math::Lerp;

// A car without a driver control counts as having its handbrake released.
bool CarController::InHandBrake() const {
  const ICarControl* control = CarControl();
  return control && control->HandBrake();
}

// Works before Awake too: while the ratio table is still empty, the top gear comes from the
// gearbox's own list. Five forward gears give a table of 7 and a top gear of 5 either way.
void CarController::SetCurrentGear(int gear) {
  // Gears outside the box would index past the ratio table.
  const int top = AllGearsRatio.empty() ? int(Gearbox.GearsRatio.size()) : int(AllGearsRatio.size()) - 2;
  gear = std::clamp(gear, -1, top);
  if (gear == _CurrentGear) return;
  _CurrentGear = gear;
  ActionExtentions::SafeInvoke(OnChangeGearAction, gear);
}

// A running change blocks another one. In top gear nothing happens and the timer is not started,
// so the torque is not interrupted for a change that did not take place.
void CarController::NextGear() {
  if (ChangeGearTimer > 0) return;
  if (_CurrentGear < int(AllGearsRatio.size()) - 2) {
    SetCurrentGear(_CurrentGear + 1);
    ChangeGearTimer = Gearbox.ChangeUpGearTime;
  }
}

// From neutral this selects reverse; in reverse it does nothing, because there is no lower gear.
void CarController::PrevGear() {
  if (ChangeGearTimer > 0 || _CurrentGear < 0) return;
  SetCurrentGear(_CurrentGear - 1);
  ChangeGearTimer = Gearbox.ChangeDownGearTime;
}

void CarController::PlayBackfireWithProbability() { PlayBackfireWithProbability(Engine.ProbabilityBackfire); }

void CarController::PlayBackfireWithProbability(float probability) {
  if (plat::Random::value() <= probability) ActionExtentions::SafeInvoke(BackFireAction);
}

void CarController::ResetVehicle() {
  VehicleController::ResetVehicle();
  EngineRPM = Engine.MinRPM;
  SetCurrentGear(0);
}

void CarController::Awake() {
  VehicleController::Awake();

  // Transmission: [0] reverse, [1] neutral, [i + 2] forward gear i + 1.
  AllGearsRatio.assign(Gearbox.GearsRatio.size() + 2, 0.0f);
  // The minus sign makes both the motor torque and the target wheel speed negative in reverse, so
  // TransmissionStep needs no separate case. A reverse ratio of 3 with a main ratio of 4 gives
  // -12.
  AllGearsRatio[0] = -(Gearbox.ReversGearRatio * Gearbox.MainRatio);
  AllGearsRatio[1] = 0;
  for (size_t i = 0; i < Gearbox.GearsRatio.size(); ++i) AllGearsRatio[i + 2] = Gearbox.GearsRatio[i] * Gearbox.MainRatio;
  DriveWheels.clear();
  for (const plat::Ref<Wheel>& wheel : Wheels) {
    if (wheel && wheel->DriveWheel) DriveWheels.push_back(wheel);
  }

  // Engine.
  if (DriveWheels.empty()) {
    plat::Log::Error(name(), "Car without drive wheels");
    // Set to zero here because dividing by the number of drive wheels is impossible.
    MaxMotorTorque = 0;
  } else {
    MaxMotorTorque = Engine.MaxMotorTorque / float(DriveWheels.size());
  }
  for (const plat::Ref<plat::ParticleSystem>& effect : Engine.BackFireParticles) {
    if (!effect) continue;
    // The handler keeps its own Ref and tests it at each backfire, so an effect that has gone away
    // by then is skipped.
    plat::Ref<plat::ParticleSystem> target = effect;
    BackFireAction.Add([target] {
      if (plat::ParticleSystem* ps = target.get()) ps->Emit(2);
    });
  }

  // Steering.
  SteeringWheels.clear();
  WheelMaxSteerAngle = 0;
  for (const plat::Ref<Wheel>& wheel : Wheels) {
    if (!wheel || !wheel->IsSteeringWheel()) continue;
    SteeringWheels.push_back(wheel);
    WheelMaxSteerAngle = std::max(WheelMaxSteerAngle, std::abs(wheel->SteerPercent));
  }

  // The initial tilt is kept because SteerWheelStep rebuilds the whole local rotation from it each
  // time.
  if (SteerWheel) {
    SteerWheelStartXAngle = plat::math::Repeat(SteerWheel->transform().localEulerAngles().x, 360.0f);
  }
}

void CarController::FixedUpdate() {
  VehicleController::FixedUpdate();
  const float dt = plat::Time::deltaTime();
  EngineStep(dt);
  TransmissionStep(dt);
  BrakeStep();
  SteeringStep(dt);
  SteerWheelStep();
}

void CarController::EngineStep(float dt) {
  const ICarControl* control = CarControl();
  if (!control) {
    CurrentAcceleration_ = 0;
    CurrentBrake_ = 0;
  } else if (Gearbox.AutomaticGearBox && _CurrentGear < 0) {
    // In reverse the brake pedal drives and the throttle brakes.
    CurrentAcceleration_ = control->BrakeReverse();
    CurrentBrake_ = control->Acceleration();
  } else {
    CurrentAcceleration_ = control->Acceleration();
    CurrentBrake_ = control->BrakeReverse();
  }

  // During a cut the engine speed sinks towards TargetCutOffRPM whatever the throttle does, and it
  // is set exactly to that value when the timer has run out.
  if (InCutOff) {
    if (CutOffTimer <= 0) {
      InCutOff = false;
      EngineRPM = Engine.TargetCutOffRPM;
    } else {
      CutOffTimer -= dt;
      EngineRPM = Lerp(EngineRPM, Engine.TargetCutOffRPM, Clamp01(Engine.RPMEngineToRPMWheelsFast * dt));
    }
  }

  float wheelRpm = 0;
  int counted = 0;
  for (const plat::Ref<Wheel>& ref : DriveWheels) {
    Wheel* wheel = ref.get();
    if (!wheel || !wheel->enabled()) continue;
    wheelRpm += wheel->RPM();
    ++counted;
  }
  // With no enabled drive wheel the idle speed stands in for the average, which also avoids a
  // division by zero.
  wheelRpm = counted > 0 ? wheelRpm / float(counted) : Engine.MinRPM;

  EngineLoad = 0;
  if (!InCutOff) {
    float target;
    // The product is positive only when the wheels turn the way the gear drives; then they dictate
    // the engine speed. An average of 500 rpm with an overall ratio of 8 asks for 4000 rpm. In
    // neutral or at a standstill the product is 0, and without the handbrake the throttle alone
    // sets the target.
    if (wheelRpm * float(_CurrentGear) > 0 || InHandBrake()) {
      target = std::abs(wheelRpm) * std::abs(AllGearsRatio[size_t(_CurrentGear + 1)]);
    } else {
      target = Engine.MaxRPM * CurrentAcceleration_;  // free revving
    }
    target = Clamp(target, Engine.MinRPM, Engine.MaxRPM);
    // The gap to the target is limited to 300 rpm and scaled by the throttle: 150 rpm below the
    // target at full throttle gives a load of 0.5. It must be taken before EngineRPM moves, which
    // would shrink the gap.
    EngineLoad = Clamp(target - EngineRPM, -300.0f, 300.0f) / 300.0f * CurrentAcceleration_;
    const bool revvingUp = std::abs(CurrentAcceleration_) > 0.1f && target > EngineRPM;
    const float rate = revvingUp ? Engine.RPMEngineToRPMWheelsFast : Engine.RPMEngineToRPMWheelsSlow;
    // Limiting the blend to 1 keeps a long time step from carrying the engine speed past its
    // target.
    EngineRPM = Lerp(EngineRPM, target, Clamp01(rate * dt));
  }

  // This test also runs during a cut, so the timer restarts on each step until the engine speed
  // has sunk below CutOffRPM.
  if (EngineRPM >= Engine.CutOffRPM) {
    PlayBackfireWithProbability();
    InCutOff = true;
    CutOffTimer = Engine.CutOffTime;
  }
}

// With a target of 600 rpm, a wheel at 600 gets 1, at 800 gets 0.5, at 1200 gets 0 and at 2400
// gets -0.5. A standing wheel, or one turning against the target, gets the full share so that it
// can be pulled round.
float CarController::TorqueFactor(float targetRpm, float wheelRpm) {
  if (wheelRpm == 0 || targetRpm * wheelRpm < 0) return 1;
  return Clamp(2 * std::abs(targetRpm) / std::abs(wheelRpm), 0.0f, 2.0f) - 1;
}

void CarController::TransmissionStep(float dt) {
  const float ratio = AllGearsRatio[size_t(_CurrentGear + 1)];
  if (Approximately(CurrentAcceleration_, 0)) {
    for (const plat::Ref<Wheel>& ref : DriveWheels) {
      Wheel* wheel = ref.get();
      if (wheel && wheel->DriveWheel && wheel->WheelPrimitive) wheel->WheelPrimitive->SetMotorTorque(0);
    }
  } else {
    // The torque curve is indexed in thousands of rpm: at 4500 rpm it is evaluated at 4.5.
    float torque = CurrentAcceleration_ * Engine.MotorTorqueFromRpmCurve.Evaluate(EngineRPM * 0.001f) *
                   MaxMotorTorque * ratio;
    // No drive reaches the wheels while a gear change is under way.
    if (ChangeGearTimer > 0) torque = 0;
    // Neutral has a ratio of 0, which must not be divided by; the torque is 0 there as well, so
    // the replacement target has no effect.
    const float targetWheelRpm = ratio != 0 ? EngineRPM / ratio : 0;
    for (const plat::Ref<Wheel>& ref : DriveWheels) {
      Wheel* wheel = ref.get();
      if (!wheel || !wheel->WheelPrimitive) continue;
      float wheelTorque = torque * TorqueFactor(targetWheelRpm, wheel->RPM());
      // A wheel without grip gets only a trickle, so it does not race away in the air.
      if (wheel->IsDead() || !wheel->WheelPrimitive->isGrounded()) wheelTorque *= 0.05f;
      if (wheel->DriveWheel) wheel->WheelPrimitive->SetMotorTorque(wheelTorque);
    }
  }

  if (ChangeGearTimer > 0) {
    ChangeGearTimer -= dt;
    // While the timer is still running no new gear is chosen. The step in which it runs out
    // carries on to the automatic selection.
    if (ChangeGearTimer > 0) return;
  }
  if (!Gearbox.AutomaticGearBox) return;

  bool slipping = false;
  bool grounded = false;
  float rpmSum = 0;
  for (const plat::Ref<Wheel>& ref : DriveWheels) {
    Wheel* wheel = ref.get();
    if (!wheel) continue;
    // One slipping drive wheel is enough to block an upshift, since its speed inflates the engine
    // speed; one grounded wheel is enough to allow it.
    slipping = slipping || wheel->CurrentForwardSlip() > Gearbox.MaxForwardSlipToBlockChangeGear;
    grounded = grounded || wheel->IsGrounded();
    rpmSum += wheel->RPM();
  }

  const int topGear = int(AllGearsRatio.size()) - 2;
  if (grounded && !slipping && EngineRPM > Engine.RPMToNextGear && _CurrentGear >= 0 && _CurrentGear < topGear) {
    NextGear();
  } else if (EngineRPM < Engine.RPMToPrevGear && _CurrentGear >= 1 &&
             (_CurrentGear != 1 || EngineRPM + 10 <= Engine.MinRPM) && ChangeGearTimer <= 0) {
    // First gear is left for neutral only when the engine has dropped to within 10 rpm of idle.
    SetCurrentGear(_CurrentGear - 1);
    ChangeGearTimer = Gearbox.ChangeDownGearTime;
  }

  // Direction changes of the automatic gearbox; these do not start the change timer.
  bool neutralTest = false;
  if (_CurrentGear == 0) {
    if (CurrentBrake_ > 0) {
      // The brake is tested first, so it wins over the throttle when both are pressed. On the next
      // step EngineStep swaps the pedals, and the brake pedal that selected reverse then drives
      // the car backwards.
      SetCurrentGear(-1);
      return;
    }
    if (CurrentAcceleration_ > 0) {
      SetCurrentGear(1);
      return;
    }
    neutralTest = VehicleDirection() == 0;
  } else if (_CurrentGear < 0 && rpmSum >= 0) {
    // The drive wheels no longer turn backwards, so reverse can be left once its throttle, which
    // is the brake pedal here, is released.
    neutralTest = true;
  } else {
    neutralTest = VehicleDirection() == 0;
  }
  if (neutralTest && Approximately(CurrentAcceleration_, 0)) SetCurrentGear(0);
}

// Each case writes a torque to every wheel that has a primitive, including 0, so no brake stays on
// from an earlier step. The handbrake comes first and replaces the foot brake: wheels without
// HandBrakeWheel roll free.
void CarController::BrakeStep() {
  auto setBrake = [](Wheel* wheel, float torque) {
    if (wheel->WheelPrimitive) wheel->WheelPrimitive->SetBrakeTorque(torque);
  };
  if (InHandBrake()) {
    for (const plat::Ref<Wheel>& ref : Wheels) {
      if (Wheel* wheel = ref.get()) setBrake(wheel, wheel->HandBrakeWheel ? wheel->MaxBrakeTorque : 0);
    }
  } else if (CurrentAcceleration_ > 0 && CurrentBrake_ > 0) {
    // Both pedals: the driven wheels spin while the others hold (a burnout or a spin on the spot).
    for (const plat::Ref<Wheel>& ref : Wheels) {
      if (Wheel* wheel = ref.get()) setBrake(wheel, wheel->DriveWheel ? 0 : CurrentBrake_ * wheel->MaxBrakeTorque);
    }
  } else {
    for (const plat::Ref<Wheel>& ref : Wheels) {
      if (Wheel* wheel = ref.get()) setBrake(wheel, CurrentBrake_ * wheel->MaxBrakeTorque);
    }
  }
}

bool CarController::AnySteeringWheelGrounded() const {
  for (const plat::Ref<Wheel>& ref : SteeringWheels) {
    if (Wheel* wheel = ref.get(); wheel && wheel->IsGrounded()) return true;
  }
  return false;
}

// Changes the yaw rate directly. The increment is added once per call without dt, so its effect
// over time depends on the length of the physics step.
void CarController::ApplyAngularHelp(float velocityAngle, float horizontal) {
  plat::Rigidbody* body = RB();
  if (!body) return;
  plat::Vec3 w = body->angularVelocity();
  const float g = Steer.AngularHelperCurve.Evaluate(std::abs(velocityAngle));
  if (InHandBrake()) {
    w.y += g * horizontal * Steer.HandBrakeAngularHelp;
  } else {
    // The product is not negative when the driver steers with the current rotation; a negative one
    // means countering it, which has its own curve.
    const plat::math::Curve& intensity =
        horizontal * w.y >= 0 ? Steer.PositiveChangeIntensity : Steer.OppositeChangeIntensity;
    w.y += g * horizontal * intensity.Evaluate(std::abs(w.y));
  }
  body->SetAngularVelocity(w);
}

void CarController::SteeringStep(float dt) {
  const float va = VelocityAngle_;
  const ICarControl* control = CarControl();
  const float h = control ? control->Horizontal() : 0.0f;
  const float maxAngle = Steer.MaxSteerAngle;

  // Help applies only in a forward gear, above the minimum speed and at a slide angle over 5
  // degrees but below the maximum, so normal driving and a car facing far away from its path are
  // left alone.
  const bool driftHelp = std::abs(va) > 5 && std::abs(va) < Steer.MaxVelocityAngleForHelp &&
                         CurrentSpeed_ > Steer.MinSpeedForHelp && _CurrentGear >= 1;
  float help = 0;
  if (driftHelp) {
    if (AnySteeringWheelGrounded()) ApplyAngularHelp(va, h);
    help = Clamp(va * Steer.HelpDriftIntensity, -maxAngle, maxAngle);  // steer into the slide
  } else if (CurrentSpeed_ < Steer.MinSpeedForHelp && CurrentAcceleration_ > 0 && CurrentBrake_ > 0) {
    // Both pedals at a standstill: spin on the spot.
    if (plat::Rigidbody* body = RB()) {
      const plat::Vec3 w = body->angularVelocity();
      // Only the yaw is replaced; pitch and roll rates are kept so the suspension's movement goes
      // on.
      body->SetAngularVelocity({w.x, Steer.HandBrakeAngularHelp * h, w.z});
    }
  }

  const float limit = Steer.SteerLimitCurve.Evaluate(CurrentSpeed_);
  // The limit scales the driver's input only, not the drift help. Below speed 1, or when moving at
  // 90 degrees or more from the heading, the full angle is available.
  const float factor = (Steer.EnableSteerLimit && CurrentSpeed_ >= 1 && std::abs(va) < 90) ? limit : 1.0f;
  // With a help of 10, full input, a maximum of 30 and a factor of 0.5 the target is 10 + 15 = 25
  // degrees.
  const float target = Clamp(help + h * maxAngle * factor, -maxAngle, maxAngle);

  // The velocity angle cancels out of the comparison: during drift help it holds when the target
  // is larger in size than the current angle. With a velocity angle of 40, a current angle of 10
  // and a target of 25 it compares 30 > 15.
  const bool towardsVelocity =
      !driftHelp || std::abs(va) - std::abs(CurrentSteerAngle) > std::abs(va) - std::abs(target);
  const plat::math::Curve& rateCurve =
      towardsVelocity ? Steer.SteerChangeSpeedToVelocity : Steer.SteerChangeSpeedFromVelocity;
  const float rate = rateCurve.Evaluate(std::abs(va) - std::abs(target));
  // The limit slows the turning rate as well, even when EnableSteerLimit is off. A limit of 0.5, a
  // rate of 100 and a step of 0.02 s allow a change of 1 degree.
  CurrentSteerAngle = plat::math::MoveTowards(CurrentSteerAngle, target, limit * rate * dt);

  for (const plat::Ref<Wheel>& ref : SteeringWheels) {
    Wheel* wheel = ref.get();
    // SteerPercent scales the shared angle for each wheel, and a negative one turns the wheel the
    // opposite way.
    if (wheel && wheel->WheelPrimitive) wheel->WheelPrimitive->SetSteerAngle(CurrentSteerAngle * wheel->SteerPercent);
  }
}

void CarController::SteerWheelStep() {
  plat::GameObject* steerWheel = SteerWheel.get();
  if (!steerWheel) return;
  // A steering angle of 15 out of 30 with a SteerWheelMaxAngle of 400 turns the visual wheel by
  // 200 degrees.
  const float turn = Steer.MaxSteerAngle != 0 ? CurrentSteerAngle / Steer.MaxSteerAngle * SteerWheelMaxAngle : 0;
  const plat::Quat tilt = glm::angleAxis(glm::radians(SteerWheelStartXAngle), plat::Vec3(1, 0, 0));
  const plat::Quat spin = glm::angleAxis(glm::radians(turn), plat::Vec3(0, 0, -1));
  // The spin comes second in the product, so it turns the wheel about its own tilted axis;
  // swapping the two would make it wobble about the parent's axis.
  steerWheel->transform().SetLocalRotation(tilt * spin);
}

void CarController::OnTriggerEnter(plat::Collider& other) {
  if (!MaskExtentions::LayerInMask(TrailerConnectorMask, other.gameObject()->layer())) return;
  plat::Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  CanConnectTrailer_ = true;
  // The body may have no Trailer, which leaves this empty although the connect flag is set, so the
  // connect methods test the reference.
  NearestTrailer = plat::Ref<Trailer>(body->GetComponent<Trailer>());
}

void CarController::OnTriggerExit(plat::Collider& other) {
  // While coupled, the trailer stays remembered, so it can be connected again straight after a
  // disconnect.
  if (ConnectedTrailer) return;
  if (!MaskExtentions::LayerInMask(TrailerConnectorMask, other.gameObject()->layer())) return;
  NearestTrailer.reset();
  CanConnectTrailer_ = false;
}

void CarController::TryConnectDisconnectTrailer() {
  if (!ConnectedTrailer && !NearestTrailer) return;
  if (Trailer* connected = ConnectedTrailer.get()) {
    connected->Disconnect();
    ConnectedTrailer.reset();
  } else {
    ConnectedTrailer = NearestTrailer;
    // Not null here: nothing is connected, and the first line returned if there was no near
    // trailer either.
    ConnectedTrailer->Connect(this);
  }
  ActionExtentions::SafeInvoke(OnConnectTrailer);
}

// Unlike the toggle, this raises the event even when no trailer is near, so listeners should test
// ConnectedTrailer.
void CarController::TryConnectTrailer() {
  ConnectedTrailer = NearestTrailer;
  if (Trailer* trailer = ConnectedTrailer.get()) trailer->Connect(this);
  ActionExtentions::SafeInvoke(OnConnectTrailer);
}

void CarController::OnDestroy() {
  if (plat::GameObject* trail = TruckTrail.get()) {
    if (plat::Scene* scene = trail->scene()) scene->Destroy(trail);
  }
}

// These names are the keys of the stored data, so renaming one breaks existing cars. Working state
// such as EngineRPM and the wheel lists is not declared.
void CarController::Fields(plat::FieldVisitor& f) {
  VehicleController::Fields(f);
  f("DamageCount", DamageCount);
  f("IsRampLaunch", IsRampLaunch);
  f("RampEndHit", RampEndHit);
  f("CarCameraScriptDistance", CarCameraScriptDistance);
  f("CarCameraScriptHeight", CarCameraScriptHeight);
  f("CarToTargetDistance", CarToTargetDistance);
  f("NosPSList", NosPSList);
  f("CarSprite", CarSprite);
  f("CarSprite_AB_UIWheel", CarSprite_AB_UIWheel);
  f("IsTruck", IsTruck);
  f("TrailerConnectorMask", TrailerConnectorMask);
  f("TrailerConnectorPosition", TrailerConnectorPosition);
  f("SteerWheelMaxAngle", SteerWheelMaxAngle);
  f("SteerWheel", SteerWheel);
  f("MaxSpeed", MaxSpeed);
  f("Engine", Engine);
  f("Steer", Steer);
  f("TruckTrail", TruckTrail);
  f("Gearbox", Gearbox);
}
