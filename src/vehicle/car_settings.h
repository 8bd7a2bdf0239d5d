#pragma once
// Applies a car's tuning preset on its first frame: engine, gearbox, damage and driving-input
// values and the tyre friction of each wheel, then the purchased durability upgrade. The preset
// lands after the drivetrain's creation, so what the drivetrain derives at creation (per-wheel
// torque, overall gear ratios) keeps the template's values. See docs/vehicle_presets.md for the
// order in which values land and the template conventions.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/resources/template.h"
#include "vehicle/preset.h"

class CarController;

// The durability upgrade of the car being set up: its multipliers per level and the car's level.
struct DurabilityUpgradeLevels {
  std::vector<float> Parameters;
  int CarLevelNumber = 0;
};

class CarSettings : public plat::Component {
  PLAT_COMPONENT(CarSettings)
 public:
  // Found on the car's own object on the first frame. The deformation controller and the driving
  // input belong to other packages; the preset reaches them through their declared fields
  // ("DamageFactor", "DeformMultiplier"; "maxSpeed", "m_AccelSensitivity", "m_BrakeSensitivity").
  plat::Ref<::CarController> CarController;
  plat::Ref<plat::Component> VehicleDamageController;
  plat::Ref<plat::Component> UserInput;
  // Template data; only the first preset is applied.
  std::vector<CS> CSList;

  // Where the durability upgrade comes from; set by the upgrade manager. Unset: no upgrade (x 1).
  static inline std::function<DurabilityUpgradeLevels()> durabilityUpgrade;

  // Whether the preset of a freshly instantiated car can be applied. Logs an error naming the
  // template and returns false when the car has no CarController, CSList is empty, a named preset
  // file is missing, or the preset lists more wheel settings than the car has wheels. A car
  // without CarSettings passes. The level creation calls this before it starts the level.
  static bool CheckCar(plat::GameObject& car, std::string_view templatePath);
  bool CheckPreset(std::string_view templatePath) const;
  // The same test on a loaded car template, before anything is instantiated: the CarSettings of
  // its root against the "Wheels" list of its CarController (or TruckController).
  static bool CheckTemplate(const plat::Template& carTemplate);

  // The multiplier of the upgrade level: Parameters[CarLevelNumber]; 1 without parameters; a
  // level outside the table uses the nearest entry (logged).
  static float DurabilityMultiplier(const DurabilityUpgradeLevels& upgrade);

  // Finds the targets and applies CSList[0]; false (logged, nothing applied) when the check
  // fails. Runs on the first frame; callable again, and applying twice gives the same result.
  bool Apply();
  bool applied() const { return applied_; }

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void FindTargets();
  void ApplyToCar(const CS& preset) const;
  void ApplyToWheels(const CS& preset) const;
  void ApplyToDamage(const CS& preset) const;
  void ApplyToInput(const CS& preset) const;
  bool applied_ = false;
};
