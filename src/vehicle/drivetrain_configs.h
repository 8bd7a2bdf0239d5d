#pragma once
// The three settings records of a car's drivetrain. Plain data owned by the car; the tuning
// presets overwrite some of them on the car's first frame.
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/curve.h"
#include "vehicle/record_fields.h"

namespace plat {
class ParticleSystem;
}

struct EngineConfig {
  // Starts with the stock torque curve, so a template may leave it out.
  EngineConfig();
  float MaxMotorTorque = 150;
  // x = engine rpm / 1000, y = torque factor.
  plat::math::Curve MotorTorqueFromRpmCurve;
  float MaxRPM = 7000;
  float MinRPM = 700;
  float RPMEngineToRPMWheelsFast = 15;
  float RPMEngineToRPMWheelsSlow = 4;
  float CutOffRPM = 6800;
  float TargetCutOffRPM = 6400;
  float CutOffTime = 0.1f;
  std::vector<plat::Ref<plat::ParticleSystem>> BackFireParticles;
  float ProbabilityBackfire = 0.2f;
  float RPMToNextGear = 6500;
  float RPMToPrevGear = 3000;

  void Fields(plat::FieldVisitor& f);
};

struct SteerConfig {
  // Starts with the stock curves, so a template may leave them out.
  SteerConfig();
  float MaxSteerAngle = 25;
  bool EnableSteerLimit = true;
  // x = CurrentSpeed.
  plat::math::Curve SteerLimitCurve;
  // Both: x = |VelocityAngle| - |target angle|, degrees.
  plat::math::Curve SteerChangeSpeedToVelocity;
  plat::math::Curve SteerChangeSpeedFromVelocity;
  float HelpDriftIntensity = 0.8f;
  float MaxVelocityAngleForHelp = 120;
  float MinSpeedForHelp = 1.5f;
  float HandBrakeAngularHelp = 0.2f;
  // x = |VelocityAngle|.
  plat::math::Curve AngularHelperCurve;
  // Both: x = |yaw rate|, radians per second.
  plat::math::Curve PositiveChangeIntensity;
  plat::math::Curve OppositeChangeIntensity;

  void Fields(plat::FieldVisitor& f);
};

struct GearboxConfig {
  float ChangeUpGearTime = 0.3f;
  float ChangeDownGearTime = 0.2f;
  bool AutomaticGearBox = true;
  float MaxForwardSlipToBlockChangeGear = 0.5f;
  std::vector<float> GearsRatio;
  float MainRatio = 0;
  float ReversGearRatio = 0;

  void Fields(plat::FieldVisitor& f);
};

namespace plat {
template <>
struct FieldCodec<EngineConfig> : RecordFields<EngineConfig> {};
template <>
struct FieldCodec<SteerConfig> : RecordFields<SteerConfig> {};
template <>
struct FieldCodec<GearboxConfig> : RecordFields<GearboxConfig> {};
}  // namespace plat
