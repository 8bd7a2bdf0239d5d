/*
 * Gives the engine and steering records their stock curves and names, for all three records, the
 * fields a visitor can reach. The constructors fill the curves before any visitor runs, so a curve
 * that a template leaves out keeps its stock keys, while plain numbers keep the defaults of their
 * declarations. The three Fields methods only pair names with members; no value is checked or
 * clamped here.
 */
#include "vehicle/drivetrain_configs.h"

#include "platform/render/particle_system.h"

// Templates that leave a curve out still get a drivable car: these are the stock curves.
namespace {
using plat::math::Curve;
}

// The factor peaks at 1 for x = 4.5, which is 4500 rpm, and falls to 0.8 at x = 7: of the default
// MaxMotorTorque of 150 that is 120.
EngineConfig::EngineConfig()
    : MotorTorqueFromRpmCurve({{0, 0.6f}, {1, 0.75f}, {3, 0.95f}, {4.5f, 1}, {6, 0.95f}, {7, 0.8f}}) {}

// The steering change speeds are in degrees per second; the help intensities are added to the
// yaw rate once per physics step, so they stay small.
SteerConfig::SteerConfig()
    : SteerLimitCurve({{0, 1}, {10, 0.7f}, {25, 0.4f}, {50, 0.25f}}),
      SteerChangeSpeedToVelocity({{0, 120}}),
      SteerChangeSpeedFromVelocity({{0, 60}}),
      AngularHelperCurve({{0, 0}, {15, 0.5f}, {45, 1}, {120, 1}}),
      PositiveChangeIntensity({{0, 0.02f}, {2, 0}}),
      OppositeChangeIntensity({{0, 0.05f}, {3, 0.1f}}) {}

void EngineConfig::Fields(plat::FieldVisitor& f) {
  f("MaxMotorTorque", MaxMotorTorque);
  f("MotorTorqueFromRpmCurve", MotorTorqueFromRpmCurve);
  f("MaxRPM", MaxRPM);
  f("MinRPM", MinRPM);
  f("RPMEngineToRPMWheelsFast", RPMEngineToRPMWheelsFast);
  f("RPMEngineToRPMWheelsSlow", RPMEngineToRPMWheelsSlow);
  f("CutOffRPM", CutOffRPM);
  f("TargetCutOffRPM", TargetCutOffRPM);
  f("CutOffTime", CutOffTime);
  f("BackFireParticles", BackFireParticles);
  f("ProbabilityBackfire", ProbabilityBackfire);
  f("RPMToNextGear", RPMToNextGear);
  f("RPMToPrevGear", RPMToPrevGear);
}

void SteerConfig::Fields(plat::FieldVisitor& f) {
  f("MaxSteerAngle", MaxSteerAngle);
  f("EnableSteerLimit", EnableSteerLimit);
  f("SteerLimitCurve", SteerLimitCurve);
  f("SteerChangeSpeedToVelocity", SteerChangeSpeedToVelocity);
  f("SteerChangeSpeedFromVelocity", SteerChangeSpeedFromVelocity);
  f("HelpDriftIntensity", HelpDriftIntensity);
  f("MaxVelocityAngleForHelp", MaxVelocityAngleForHelp);
  f("MinSpeedForHelp", MinSpeedForHelp);
  f("HandBrakeAngularHelp", HandBrakeAngularHelp);
  f("AngularHelperCurve", AngularHelperCurve);
  f("PositiveChangeIntensity", PositiveChangeIntensity);
  f("OppositeChangeIntensity", OppositeChangeIntensity);
}

// The gear ratios have no stock values: GearsRatio starts empty and MainRatio and ReversGearRatio
// start at 0, so usable ones have to be supplied from outside this record.
void GearboxConfig::Fields(plat::FieldVisitor& f) {
  f("ChangeUpGearTime", ChangeUpGearTime);
  f("ChangeDownGearTime", ChangeDownGearTime);
  f("AutomaticGearBox", AutomaticGearBox);
  f("MaxForwardSlipToBlockChangeGear", MaxForwardSlipToBlockChangeGear);
  f("GearsRatio", GearsRatio);
  f("MainRatio", MainRatio);
  f("ReversGearRatio", ReversGearRatio);
}
