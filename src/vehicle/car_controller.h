#pragma once
// The car drivetrain: turns the driver's four demands into engine speed, gear, motor torque,
// brake torque and steering angle on the wheels' physics primitives, once per physics step, in
// the order engine, transmission, brakes, steering, visual steering wheel. It also carries the
// per-car data the rest of the game reads (camera distances, nitro effects, sprites, ramp flags)
// and the car's side of a trailer coupling.
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/sprite.h"
#include "vehicle/drivetrain_configs.h"
#include "vehicle/vehicle_controller.h"

class Trailer;

class CarController : public VehicleController {
  PLAT_COMPONENT(CarController)
 public:
  // Accepted hits, raised by the deformation controller; force zones divide their push by it.
  int DamageCount = 1;
  bool IsRampLaunch = false;
  bool RampEndHit = false;
  float CarCameraScriptDistance = 8;
  float CarCameraScriptHeight = 1;
  float CarToTargetDistance = 0;
  std::vector<plat::Ref<plat::GameObject>> NosPSList;
  plat::SpriteRef CarSprite;
  plat::SpriteRef CarSprite_AB_UIWheel;
  bool IsTruck = false;
  int TrailerConnectorMask = 0;
  plat::Ref<plat::GameObject> TrailerConnectorPosition;
  float SteerWheelMaxAngle = 0;
  plat::Ref<plat::GameObject> SteerWheel;
  float SteerWheelStartXAngle = 0;
  // Written by the tuning presets; the drivetrain does not read it.
  float MaxSpeed = 100;
  plat::Event<> OnConnectTrailer;
  plat::Ref<Trailer> ConnectedTrailer;
  plat::Ref<Trailer> NearestTrailer;

  EngineConfig Engine;
  float EngineRPM = 0;
  // -1..1, read by the exhaust effect.
  float EngineLoad = 0;
  plat::Event<> BackFireAction;
  // Per drive wheel: Engine.MaxMotorTorque / number of drive wheels.
  float MaxMotorTorque = 0;
  float CutOffTimer = 0;
  bool InCutOff = false;

  SteerConfig Steer;
  float CurrentSteerAngle = 0;
  float WheelMaxSteerAngle = 0;
  std::vector<plat::Ref<Wheel>> SteeringWheels;
  plat::Ref<plat::GameObject> TruckTrail;

  GearboxConfig Gearbox;
  plat::Event<int> OnChangeGearAction;
  float ChangeGearTimer = 0;
  // Overall ratios indexed by gear + 1: [0] reverse (negative), [1] neutral (0), [2..] forward.
  std::vector<float> AllGearsRatio;
  std::vector<plat::Ref<Wheel>> DriveWheels;

  float MaxRPM() const { return Engine.MaxRPM; }
  float MinRPM() const { return Engine.MinRPM; }
  float CurrentAcceleration() const { return CurrentAcceleration_; }
  float CurrentBrake() const { return CurrentBrake_; }
  bool InHandBrake() const;
  // -1 reverse, 0 neutral, 1..N forward.
  int CurrentGear() const { return _CurrentGear; }
  // Raises OnChangeGearAction only when the gear changes; kept within -1..N.
  void SetCurrentGear(int gear);
  int CurrentGearIndex() const { return _CurrentGear + 1; }
  bool InChangeGear() const { return ChangeGearTimer > 0; }
  bool CanConnectTrailer() const { return CanConnectTrailer_; }

  void NextGear();
  void PrevGear();
  void PlayBackfireWithProbability();
  void PlayBackfireWithProbability(float probability);
  void ResetVehicle() override;
  virtual void TryConnectTrailer();
  virtual void TryConnectDisconnectTrailer();

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(plat::Collider& other) override;
  void OnTriggerExit(plat::Collider& other) override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 protected:
  // The steps of one physics step, in order (the base step runs first).
  void EngineStep(float dt);
  void TransmissionStep(float dt);
  void BrakeStep();
  void SteeringStep(float dt);
  void SteerWheelStep();
  // The torque share of a drive wheel turning at wheelRpm when the gear asks for targetRpm:
  // 1 up to the target, 0 at twice it, negative (engine braking) beyond.
  static float TorqueFactor(float targetRpm, float wheelRpm);

  float CurrentAcceleration_ = 0;
  float CurrentBrake_ = 0;
  int _CurrentGear = 0;
  bool CanConnectTrailer_ = false;

 private:
  void ApplyAngularHelp(float velocityAngle, float horizontal);
  bool AnySteeringWheelGrounded() const;
};

// A truck is a car for the drivetrain; cameras and the wheel of fortune read IsTruck.
class TruckController : public CarController {
  PLAT_COMPONENT(TruckController)
};
