/*
 * Builds car presets in layers: the struct's defaults, then the named preset file, then the values
 * written in the car's own entry. LoadPresetEntry works out the path and runs the layers in that
 * order, and both JSON layers go through ApplyPresetFields. Failures are logged and marked on the
 * result, so a caller still gets a usable set of values.
 */
#include "vehicle/preset.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "vehicle/record_fields.h"

// The values are matched by position and are all floats, so a changed order would still compile
// and bend the curve.
plat::WheelFrictionCurve WheelSetting::ForwardCurve() const {
  return {ExtremumSlip_Forward, ExtremumValue_Forward, AsymptoteSlip_Forward, AsymptoteValue_Forward,
          Stiffness_Forward};
}

plat::WheelFrictionCurve WheelSetting::SidewaysCurve() const {
  return {ExtremumSlip_Sideways, ExtremumValue_Sideways, AsymptoteSlip_Sideways, AsymptoteValue_Sideways,
          Stiffness_Sideways};
}

void WheelSetting::Fields(plat::FieldVisitor& f) {
  f("WheelName", WheelName);
  f("ExtremumSlip_Forward", ExtremumSlip_Forward);
  f("ExtremumValue_Forward", ExtremumValue_Forward);
  f("AsymptoteSlip_Forward", AsymptoteSlip_Forward);
  f("AsymptoteValue_Forward", AsymptoteValue_Forward);
  f("Stiffness_Forward", Stiffness_Forward);
  f("ExtremumSlip_Sideways", ExtremumSlip_Sideways);
  f("ExtremumValue_Sideways", ExtremumValue_Sideways);
  f("AsymptoteSlip_Sideways", AsymptoteSlip_Sideways);
  f("AsymptoteValue_Sideways", AsymptoteValue_Sideways);
  f("Stiffness_Sideways", Stiffness_Sideways);
}

void CS::Fields(plat::FieldVisitor& f) {
  f("MaxSpeedCarController", MaxSpeedCarController);
  f("MaxMotorTorque", MaxMotorTorque);
  f("MaxRPM", MaxRPM);
  f("RPMEngineToRPMWheelsFast", RPMEngineToRPMWheelsFast);
  f("RPMEngineToRPMWheelsSlow", RPMEngineToRPMWheelsSlow);
  f("CutOffRPM", CutOffRPM);
  f("TargetCutOffRPM", TargetCutOffRPM);
  f("RPMToNextGear", RPMToNextGear);
  f("RPMToPrevGear", RPMToPrevGear);
  f("ChangeUpGearTime", ChangeUpGearTime);
  f("ChangeDownGearTime", ChangeDownGearTime);
  f("MaxForwardSlipToBlockChangeGear", MaxForwardSlipToBlockChangeGear);
  f("MainRatio", MainRatio);
  f("DamageFactor", DamageFactor);
  f("DeformMultiplier", DeformMultiplier);
  f("maxSpeedUserInput", maxSpeedUserInput);
  f("m_AccelSensitivity", m_AccelSensitivity);
  f("m_BrakeSensitivity", m_BrakeSensitivity);
  f("wheelSettings", wheelSettings);
}

namespace {
// Applies the fields of a JSON object to the preset, warning about names it does not have
// (a misspelt field would otherwise leave a default in silence).
void ApplyPresetFields(CS& preset, const nlohmann::json& values, const std::string& where) {
  plat::FieldContext none;
  plat::FieldLoader loader(values, none);
  // Visiting the fields also fills loader.used with the names asked for, which the loop below
  // compares with the keys present.
  preset.Fields(loader);
  for (auto it = values.begin(); it != values.end(); ++it) {
    // This key names the preset file and is handled by LoadPresetEntry. Inside a preset file it is
    // passed over, so files do not chain to one another.
    if (it.key() == "preset") continue;
    bool known = false;
    for (const auto& used : loader.used) known = known || used == it.key();
    if (!known) plat::Log::Warning(where, "Car preset has no field \"" + it.key() + "\"");
  }
}

// Reads a preset file into `preset`; false (logged) when it cannot be read.
bool LoadPresetFile(CS& preset, const std::string& path, const std::string& where) {
  plat::TemplatePtr asset = plat::Resources::Load(path);
  if (!asset) {
    plat::Log::Error(where, "Car preset \"" + path + "\" could not be loaded");
    return false;
  }
  // The file's path is passed as the place, so warnings about unknown names point at the file and
  // not at the car.
  ApplyPresetFields(preset, asset->root, path);
  return true;
}
}  // namespace

CS LoadPresetEntry(const nlohmann::json& entry, const std::string& where) {
  CS preset;
  std::string path;
  if (entry.is_string()) {
    path = entry.get<std::string>();
  } else if (entry.is_object()) {
    // An object without a string under "preset" leaves the path empty and is read as an inline
    // preset.
    if (auto it = entry.find("preset"); it != entry.end() && it->is_string()) path = it->get<std::string>();
  } else {
    plat::Log::Error(where, "A car preset entry must be a preset path or an object");
    preset.missing = true;
    return preset;
  }
  preset.presetPath = path;
  // A failed file does not stop the load: the entry's own values are still applied, over the
  // defaults.
  if (!path.empty() && !LoadPresetFile(preset, path, where)) preset.missing = true;
  // The car's own values come last, so they win over the named preset's.
  if (entry.is_object()) ApplyPresetFields(preset, entry, where);
  return preset;
}

namespace plat {
void FieldCodec<WheelSetting>::Load(WheelSetting& v, const Json& j, FieldContext& c) {
  RecordFields<WheelSetting>::Load(v, j, c);
}
Json FieldCodec<WheelSetting>::Save(const WheelSetting& v, FieldContext& c) {
  return RecordFields<WheelSetting>::Save(v, c);
}
Json FieldCodec<CS>::Save(const CS& v, FieldContext& c) {
  // The full set of fields is written beside the preset path; on loading they are applied after
  // the file, so the saved values win even if the file has changed since.
  Json out = RecordFields<CS>::Save(v, c);
  if (!v.presetPath.empty()) out["preset"] = v.presetPath;
  return out;
}
}  // namespace plat
