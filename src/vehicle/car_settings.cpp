/*
 * Checks a car's first tuning preset and copies its values into the car's components. Start calls
 * Apply, which finds the targets, runs CheckPreset and only then writes to the controller, wheels,
 * damage and input. CheckTemplate applies the same rules to a template's JSON, so a bad preset can
 * be reported before any car is created from it. Both checks end in PresetFits, whose wheel limit
 * the later writing depends on.
 */
#include "vehicle/car_settings.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/car_controller.h"
#include "vehicle/wheel.h"

PLAT_REGISTER_COMPONENT(CarSettings);

namespace {
// Messages name the template when its path is known, otherwise the object, and "car" when there is
// neither.
std::string Label(std::string_view templatePath, const plat::GameObject* car) {
  if (!templatePath.empty()) return std::string(templatePath);
  return car ? car->name() : std::string("car");
}

// Writes values into another package's component through its declared fields; a name the
// component does not declare is warned about by the field loader.
void WriteFields(plat::Component& target, const nlohmann::json& values) {
  class Context : public plat::FieldContext {
   public:
    explicit Context(std::string where) : where_(std::move(where)) {}
    std::string Where() const override { return where_; }

   private:
    std::string where_;
  } ctx(target.name() + " (CarSettings)");
  plat::LoadFields(target, values, ctx);
}
}  // namespace

// CarSettings is optional, so a car without it passes.
bool CarSettings::CheckCar(plat::GameObject& car, std::string_view templatePath) {
  auto* settings = car.GetComponent<CarSettings>();
  return !settings || settings->CheckPreset(templatePath);
}

namespace {
// The rules both checks share: a first preset that was read and fits the car's wheels.
bool PresetFits(const std::string& label, const CS* preset, size_t wheelCount) {
  // A null preset is how both checks report an empty list, which keeps that message in one place.
  if (!preset) {
    plat::Log::Error(label, "CarSettings lists no preset");
    return false;
  }
  const std::string presetName =
      preset->presetPath.empty() ? std::string("The inline preset") : "Preset \"" + preset->presetPath + "\"";
  if (preset->missing) {
    plat::Log::Error(label, presetName + " of CarSettings could not be loaded");
    return false;
  }
  // Fewer settings than wheels are allowed, and the remaining wheels keep their own friction. More
  // are refused because ApplyToWheels uses each setting's position as an index into the car's
  // wheels: 6 settings on 4 wheels would read past the end.
  if (preset->wheelSettings.size() > wheelCount) {
    plat::Log::Error(label, presetName + " of CarSettings lists " + std::to_string(preset->wheelSettings.size()) +
                                " wheel settings but the car has " + std::to_string(wheelCount) + " wheels");
    return false;
  }
  return true;
}

// Template JSON holds only type names, so derived classes have to be listed here by hand; a
// further kind of car controller needs its name added.
bool IsCarControllerType(const std::string& type) { return type == "CarController" || type == "TruckController"; }
}  // namespace

bool CarSettings::CheckPreset(std::string_view templatePath) const {
  const std::string label = Label(templatePath, gameObject());
  // The leading :: picks the class, because this class has a member with the same name.
  auto* car = GetComponent<::CarController>();
  if (!car) {
    plat::Log::Error(label, "CarSettings needs a CarController on the same object");
    return false;
  }
  return PresetFits(label, CSList.empty() ? nullptr : &CSList.front(), car->Wheels.size());
}

bool CarSettings::CheckTemplate(const plat::Template& carTemplate) {
  const nlohmann::json* settings = nullptr;
  const nlohmann::json* controller = nullptr;
  if (auto it = carTemplate.root.find("components"); it != carTemplate.root.end() && it->is_array()) {
    for (const auto& c : *it) {
      const std::string type = c.value("type", "");
      // The first component of each kind counts, and later ones are ignored.
      if (type == kTypeName && !settings) settings = &c;
      if (IsCarControllerType(type) && !controller) controller = &c;
    }
  }
  // A template without CarSettings has nothing to check.
  if (!settings) return true;
  const std::string& label = carTemplate.path;
  if (!controller) {
    plat::Log::Error(label, "CarSettings needs a CarController on the same object");
    return false;
  }
  size_t wheels = 0;
  // A missing list, or one that is not an array, leaves the count at 0, so a preset with wheel
  // settings then fails.
  if (auto w = controller->find("Wheels"); w != controller->end() && w->is_array()) wheels = w->size();
  auto list = settings->find("CSList");
  if (list == settings->end() || !list->is_array() || list->empty()) return PresetFits(label, nullptr, wheels);
  // Only the first entry is loaded, since Apply uses no other.
  const CS first = LoadPresetEntry(list->front(), label);
  return PresetFits(label, &first, wheels);
}

// An empty table leaves the damage unchanged. A level outside the table is moved to the nearest
// entry with a warning: level 7 in a table of 3 uses index 2.
float CarSettings::DurabilityMultiplier(const DurabilityUpgradeLevels& upgrade) {
  const auto& table = upgrade.Parameters;
  if (table.empty()) return 1.0f;
  int level = upgrade.CarLevelNumber;
  if (level < 0 || level >= int(table.size())) {
    plat::Log::Warning("CarSettings", "Durability level " + std::to_string(level) + " is outside its table of " +
                                          std::to_string(table.size()) + " entries");
    level = std::clamp(level, 0, int(table.size()) - 1);
  }
  return table[level];
}

void CarSettings::Start() { Apply(); }

bool CarSettings::Apply() {
  FindTargets();
  // This check has to come before the writes: it proves that the car exists, that the list is not
  // empty and that the wheel settings fit. On failure nothing has been written.
  if (!CheckPreset(gameObject()->name())) return false;
  const CS& preset = CSList.front();
  ApplyToCar(preset);
  ApplyToWheels(preset);
  ApplyToDamage(preset);
  ApplyToInput(preset);
  applied_ = true;
  return true;
}

// Damage and input are looked up by type name and held as plain components; either may be absent,
// and its step is then skipped.
void CarSettings::FindTargets() {
  CarController = GetComponent<::CarController>();
  VehicleDamageController = gameObject()->GetComponentByType("VehicleDamageController");
  UserInput = gameObject()->GetComponentByType("UserInput");
}

// Does not test the controller, since Apply has already checked for it. Fields not assigned here,
// such as MinRPM and GearsRatio, keep the car's own values.
void CarSettings::ApplyToCar(const CS& preset) const {
  ::CarController* car = CarController.get();
  car->MaxSpeed = preset.MaxSpeedCarController;
  EngineConfig& engine = car->Engine;
  engine.MaxMotorTorque = preset.MaxMotorTorque;
  engine.MaxRPM = preset.MaxRPM;
  engine.RPMEngineToRPMWheelsFast = preset.RPMEngineToRPMWheelsFast;
  engine.RPMEngineToRPMWheelsSlow = preset.RPMEngineToRPMWheelsSlow;
  engine.CutOffRPM = preset.CutOffRPM;
  engine.TargetCutOffRPM = preset.TargetCutOffRPM;
  engine.RPMToNextGear = preset.RPMToNextGear;
  engine.RPMToPrevGear = preset.RPMToPrevGear;
  GearboxConfig& gearbox = car->Gearbox;
  gearbox.ChangeUpGearTime = preset.ChangeUpGearTime;
  gearbox.ChangeDownGearTime = preset.ChangeDownGearTime;
  gearbox.MaxForwardSlipToBlockChangeGear = preset.MaxForwardSlipToBlockChangeGear;
  gearbox.MainRatio = preset.MainRatio;
}

void CarSettings::ApplyToWheels(const CS& preset) const {
  const auto& wheels = CarController->Wheels;
  for (size_t k = 0; k < preset.wheelSettings.size(); ++k) {
    Wheel* wheel = wheels[k].get();
    plat::WheelCollider* primitive = wheel ? wheel->GetComponent<plat::WheelCollider>() : nullptr;
    // A wheel that is empty or has no collider is reported and skipped, so the others still get
    // their friction.
    if (!primitive) {
      plat::Log::Warning(name(), "Wheel " + std::to_string(k) + " has no wheel collider for its preset friction");
      continue;
    }
    primitive->SetForwardFriction(preset.wheelSettings[k].ForwardCurve());
    primitive->SetSidewaysFriction(preset.wheelSettings[k].SidewaysCurve());
  }
}

void CarSettings::ApplyToDamage(const CS& preset) const {
  plat::Component* damage = VehicleDamageController.get();
  if (!damage) return;
  // Without an upgrade source the preset's factor is used as it is. A DamageFactor of 2 with a
  // multiplier of 0.5 is written as 1; DeformMultiplier is not scaled.
  float multiplier = durabilityUpgrade ? DurabilityMultiplier(durabilityUpgrade()) : 1.0f;
  WriteFields(*damage, {{"DamageFactor", preset.DamageFactor * multiplier},
                        {"DeformMultiplier", preset.DeformMultiplier}});
}

void CarSettings::ApplyToInput(const CS& preset) const {
  plat::Component* input = UserInput.get();
  if (!input) return;
  WriteFields(*input, {{"maxSpeed", preset.maxSpeedUserInput},
                       {"m_AccelSensitivity", preset.m_AccelSensitivity},
                       {"m_BrakeSensitivity", preset.m_BrakeSensitivity}});
}

// Only the preset list is stored; the component references are found again on each Apply.
void CarSettings::Fields(plat::FieldVisitor& f) { f("CSList", CSList); }
