#pragma once
// A car tuning preset (CS) and its per-wheel tyre friction (WheelSetting), as the car template's
// CarSettings lists them. A preset entry in a template is a resource path of a preset file
// ("settings/presets/Sport"), an object naming such a file under "preset" with fields that
// override it, or an object with the fields inline. See docs/vehicle_presets.md.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/physics/wheel_friction_curve.h"

struct WheelSetting {
  // A label only: settings go to the car's wheels by position.
  std::string WheelName;
  float ExtremumSlip_Forward = 0.4f;
  float ExtremumValue_Forward = 1.0f;
  float AsymptoteSlip_Forward = 0.8f;
  float AsymptoteValue_Forward = 0.5f;
  float Stiffness_Forward = 1.0f;
  float ExtremumSlip_Sideways = 0.2f;
  float ExtremumValue_Sideways = 1.0f;
  float AsymptoteSlip_Sideways = 0.5f;
  float AsymptoteValue_Sideways = 0.75f;
  float Stiffness_Sideways = 1.0f;

  plat::WheelFrictionCurve ForwardCurve() const;
  plat::WheelFrictionCurve SidewaysCurve() const;

  void Fields(plat::FieldVisitor& f);
};

struct CS {
  float MaxSpeedCarController = 100;
  float MaxMotorTorque = 150;
  float MaxRPM = 7000;
  float RPMEngineToRPMWheelsFast = 15;
  // Ten times the engine's own default: preset cars let the engine settle faster.
  float RPMEngineToRPMWheelsSlow = 40;
  float CutOffRPM = 6800;
  float TargetCutOffRPM = 6400;
  float RPMToNextGear = 6500;
  float RPMToPrevGear = 3000;
  float ChangeUpGearTime = 0.3f;
  float ChangeDownGearTime = 0.2f;
  float MaxForwardSlipToBlockChangeGear = 0.5f;
  float MainRatio = 0;
  float DamageFactor = 1;
  float DeformMultiplier = 0.3f;
  float maxSpeedUserInput = 100;
  float m_AccelSensitivity = 0.04f;
  float m_BrakeSensitivity = 1;
  std::vector<WheelSetting> wheelSettings;

  // Not fields: where the values came from, for messages. `presetPath` is the preset file the
  // entry names (empty for an inline preset); `missing` is set when that file could not be read.
  std::string presetPath;
  bool missing = false;

  void Fields(plat::FieldVisitor& f);
};

// Reads a preset entry as a template writes it (a path, an object with "preset", or inline).
// A named preset file that cannot be read is logged (naming `where`) and marks the result missing.
CS LoadPresetEntry(const nlohmann::json& entry, const std::string& where);

namespace plat {
template <>
struct FieldCodec<WheelSetting> {
  static void Load(WheelSetting& v, const Json& j, FieldContext& c);
  static Json Save(const WheelSetting& v, FieldContext& c);
  static void Copy(WheelSetting& d, const WheelSetting& s, FieldContext&) { d = s; }
};
template <>
struct FieldCodec<CS> {
  static void Load(CS& v, const Json& j, FieldContext& c) { v = LoadPresetEntry(j, c.Where()); }
  static Json Save(const CS& v, FieldContext& c);
  static void Copy(CS& d, const CS& s, FieldContext&) { d = s; }
};
}  // namespace plat
