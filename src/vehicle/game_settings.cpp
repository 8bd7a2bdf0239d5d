/*
 * Loads the balance settings on first use and hands out pointers into that one kept copy.
 * Settings() loads the root asset, FromJson fills its three members through ReadMember, and the
 * result or the failure stays in a function-local static until Reset(). The other accessors go
 * through Settings(), so whichever is called first triggers the read. The Fields methods tie JSON
 * names to members for loading.
 */
#include "vehicle/game_settings.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "vehicle/record_fields.h"

void GameSettings::Fields(plat::FieldVisitor& f) {
  f("EnumMeasurementSystem", EnumMeasurementSystem);
  f("AvailableVehicles", AvailableVehicles);
}

void ResourcesSettings::Fields(plat::FieldVisitor& f) {
  f("PlayerControllerTemplate", PlayerControllerTemplate);
  f("DefaultGroundDetection", DefaultGroundDetection);
}

// The result refers to a string inside these settings, so it lives only as long as they do.
const std::string& EditorHelperSettings::GetShardsForLight(CarLightType type) const {
  switch (type) {
    case CarLightType::Brake:
      return BrakeShards;
    case CarLightType::TurnLeft:
    case CarLightType::TurnRight:
      return TurnSignalShards;
    case CarLightType::Reverse:
      return ReverseShards;
    case CarLightType::Main:
    default:
      return MainFrontLightShards;
  }
}

void EditorHelperSettings::Fields(plat::FieldVisitor& f) {
  f("MainFrontLightShards", MainFrontLightShards);
  f("TurnSignalShards", TurnSignalShards);
  f("BrakeShards", BrakeShards);
  f("ReverseShards", ReverseShards);
  f("GlassShards", GlassShards);
}

void LayerSettings::Fields(plat::FieldVisitor& f) {
  f("ResetCarTrigger", ResetCarTrigger);
  f("RoadMask", RoadMask);
  f("VehicleMask", VehicleMask);
}

namespace {
// Null settings alone cannot tell "not read yet" from "read and failed"; tried holds that
// difference.
struct Kept {
  std::unique_ptr<Settings> settings;
  bool tried = false;
};
Kept& K() {
  static Kept kept;
  return kept;
}

// One member of the settings asset: a resource path of its own asset, or the values inline.
template <class T>
bool ReadMember(T& out, const nlohmann::json& asset, const char* key, const std::string& where) {
  auto it = asset.find(key);
  if (it == asset.end() || it->is_null()) {
    // A missing key and an explicit null count the same: both fail the member.
    plat::Log::Error(where, std::string("Settings name no ") + key);
    return false;
  }
  // Both forms end up in values: an inline object is used as it is, while a string such as
  // "settings/GameSettings" is replaced below by the root of the asset it names.
  nlohmann::json values = *it;
  if (it->is_string()) {
    plat::TemplatePtr member = plat::Resources::Load(it->get<std::string>());
    if (!member) {
      plat::Log::Error(where, std::string(key) + " \"" + it->get<std::string>() + "\" could not be loaded");
      return false;
    }
    values = member->root;
  }
  plat::FieldContext none;
  plat::RecordFields<T>::Load(out, values, none);
  return true;
}
}  // namespace

std::unique_ptr<Settings> B::FromJson(const nlohmann::json& asset, const std::string& where) {
  auto settings = std::make_unique<::Settings>();
  bool ok = ReadMember(settings->Game, asset, "GameSettings", where);
  // ReadMember stands left of && so that it runs even after an earlier failure; one pass then logs
  // each member that is missing.
  ok = ReadMember(settings->Resources, asset, "ResourcesSettings", where) && ok;
  ok = ReadMember(settings->EditorHelper, asset, "EditorHelperSettings", where) && ok;
  if (!ok) return nullptr;
  return settings;
}

const Settings* B::Settings() {
  Kept& k = K();
  if (!k.tried) {
    // Set before the load, so a failed read is not repeated and logged again on every access.
    k.tried = true;
    if (plat::TemplatePtr asset = plat::Resources::Load(kSettingsPath)) k.settings = FromJson(asset->root, kSettingsPath);
    if (!k.settings) plat::Log::Error(std::string("The balance settings \"") + kSettingsPath + "\" are not available");
  }
  return k.settings.get();
}

const GameSettings* B::GameSettings() {
  const ::Settings* s = Settings();
  return s ? &s->Game : nullptr;
}

const ResourcesSettings* B::ResourcesSettings() {
  const ::Settings* s = Settings();
  return s ? &s->Resources : nullptr;
}

const EditorHelperSettings* B::EditorHelperSettings() {
  const ::Settings* s = Settings();
  return s ? &s->EditorHelper : nullptr;
}

void B::Reset() {
  // This destroys the settings, so pointers handed out earlier must be fetched again afterwards.
  K().settings.reset();
  K().tried = false;
}
