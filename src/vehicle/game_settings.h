#pragma once
// The vehicle package's balance settings: data assets under content/settings/, reached through
// the accessor class B. "settings/Settings" names the three other assets by resource path:
//
//   {"GameSettings": "settings/GameSettings", "ResourcesSettings": "settings/ResourcesSettings",
//    "EditorHelperSettings": "settings/EditorHelperSettings"}
//
// (each may also be written inline as an object). Templates (vehicles, the player controller,
// the surface detection, shard effects) are named by resource path.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "vehicle/vehicle_constants.h"

struct GameSettings {
  MeasurementSystem EnumMeasurementSystem = MeasurementSystem::KM;
  // Vehicle templates the registry spawns and resets from.
  std::vector<std::string> AvailableVehicles;

  void Fields(plat::FieldVisitor& f);
};

struct ResourcesSettings {
  // Template of the player-binding object (a PlayerController on its root).
  std::string PlayerControllerTemplate;
  // Template of the surface detection object.
  std::string DefaultGroundDetection;

  void Fields(plat::FieldVisitor& f);
};

enum class CarLightType { Main = 0, Brake = 1, TurnLeft = 2, TurnRight = 3, Reverse = 4 };

struct EditorHelperSettings {
  // Particle effect templates for broken lights and glass.
  std::string MainFrontLightShards;
  std::string TurnSignalShards;
  std::string BrakeShards;
  std::string ReverseShards;
  std::string GlassShards;

  // Brake: brake shards; both turn signals: turn-signal shards; Reverse: reverse shards;
  // Main and anything else: main front light shards.
  const std::string& GetShardsForLight(CarLightType type) const;

  void Fields(plat::FieldVisitor& f);
};

// Layer masks of the package's authoring; nothing reads them at run time.
struct LayerSettings {
  int ResetCarTrigger = 0;
  int RoadMask = 0;
  int VehicleMask = 0;

  void Fields(plat::FieldVisitor& f);
};

struct Settings {
  GameSettings Game;
  ResourcesSettings Resources;
  EditorHelperSettings EditorHelper;
};

// The balance settings, read from "settings/Settings" on first access and kept for the rest of
// the run. When the asset (or one it names) is missing or broken, the failure is logged once and
// every accessor returns null until Reset().
class B {
 public:
  static constexpr const char* kSettingsPath = "settings/Settings";

  static const ::Settings* Settings();
  static const ::GameSettings* GameSettings();
  static const ::ResourcesSettings* ResourcesSettings();
  static const ::EditorHelperSettings* EditorHelperSettings();

  // Forgets the kept settings (tests, a content folder change); the next access reads again.
  static void Reset();
  // Reads the settings from an asset's JSON; null (logged, naming `where`) when a named asset is
  // missing. Used by Settings() and by tests.
  static std::unique_ptr<::Settings> FromJson(const nlohmann::json& asset, const std::string& where);
};
