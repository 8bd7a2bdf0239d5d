// The balance settings and the shipped presets: loading, failures, the shard lookup, the small
// value types, and that every shipped preset and car template fits together.
#include <filesystem>
#include <set>

#include "presets_fixture.h"
#include "vehicle/car_settings.h"
#include "vehicle/game_settings.h"
#include "vehicle/preset.h"
#include "vehicle/scene_field.h"

namespace presets_test {
namespace {

using SettingsTest = PresetsTest;

// All four accessors are asked while no settings file exists. The failure is remembered, so four
// calls produce one log entry instead of four.
TEST_F(SettingsTest, MissingSettingsLeaveEveryAccessorNullAndAreReportedOnce) {
  EXPECT_EQ(B::Settings(), nullptr);
  EXPECT_EQ(B::GameSettings(), nullptr);
  EXPECT_EQ(B::ResourcesSettings(), nullptr);
  EXPECT_EQ(B::EditorHelperSettings(), nullptr);
  int errors = 0;
  // The comparison adds 1 for a matching message and 0 otherwise.
  for (const auto& e : plat::Log::Entries()) errors += e.message.find("balance settings") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

// A string names another asset to load, while an object holds the values directly; both forms are
// mixed in one settings file here.
TEST_F(SettingsTest, MembersMayBeNamedAssetsOrInlineAndAreKeptForTheRun) {
  Write("settings/Game", {{"EnumMeasurementSystem", 1}, {"AvailableVehicles", {"cars/X", "cars/Y"}}});
  Write("settings/Settings", {{"GameSettings", "settings/Game"},
                              {"ResourcesSettings", {{"PlayerControllerTemplate", "p/Player"}}},
                              {"EditorHelperSettings", {{"BrakeShards", "fx/Brake"}}}});
  const GameSettings* game = B::GameSettings();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->EnumMeasurementSystem, MeasurementSystem::Mile);
  EXPECT_EQ(game->AvailableVehicles, (std::vector<std::string>{"cars/X", "cars/Y"}));
  EXPECT_EQ(B::ResourcesSettings()->PlayerControllerTemplate, "p/Player");
  EXPECT_EQ(B::EditorHelperSettings()->BrakeShards, "fx/Brake");

  // Cached: a changed file is not read again until Reset().
  Write("settings/Game", {{"EnumMeasurementSystem", 0}});
  // Empties the resource cache as well, so an unchanged value can be explained only by the
  // settings keeping their own result. The pointer must stay the same too, since callers may hold
  // on to it.
  plat::Resources::ClearCache();
  EXPECT_EQ(B::GameSettings(), game);
  EXPECT_EQ(B::GameSettings()->EnumMeasurementSystem, MeasurementSystem::Mile);
  B::Reset();
  // The rewritten file says 0, which is KM; the earlier 1 was Mile.
  EXPECT_EQ(B::GameSettings()->EnumMeasurementSystem, MeasurementSystem::KM);
}

// The other two members are valid, yet Settings() is null: one failing member makes the whole set
// unavailable, and the log gives both the member and the path.
TEST_F(SettingsTest, AMissingMemberAssetMakesTheSettingsUnavailable) {
  Write("settings/Settings", {{"GameSettings", "settings/Nowhere"}, {"ResourcesSettings", Json::object()},
                              {"EditorHelperSettings", Json::object()}});
  EXPECT_EQ(B::Settings(), nullptr);
  EXPECT_TRUE(LogHas("GameSettings \"settings/Nowhere\" could not be loaded"));
}

TEST_F(SettingsTest, ShardsForEachLightType) {
  EditorHelperSettings s;
  s.MainFrontLightShards = "main";
  s.TurnSignalShards = "turn";
  s.BrakeShards = "brake";
  s.ReverseShards = "reverse";
  s.GlassShards = "glass";
  EXPECT_EQ(s.GetShardsForLight(CarLightType::Main), "main");
  EXPECT_EQ(s.GetShardsForLight(CarLightType::Brake), "brake");
  EXPECT_EQ(s.GetShardsForLight(CarLightType::TurnLeft), "turn");
  EXPECT_EQ(s.GetShardsForLight(CarLightType::TurnRight), "turn");
  EXPECT_EQ(s.GetShardsForLight(CarLightType::Reverse), "reverse");
  // A value outside those tested above falls back to the main light's shards instead of an empty
  // path.
  EXPECT_EQ(s.GetShardsForLight(static_cast<CarLightType>(9)), "main");
}

// The types are loaded through FieldCodec with an empty context, as neither needs an object to
// resolve against. A SceneField converts to its name, not to the asset path, and saving keeps both
// parts.
TEST(SceneFieldTest, NamesAndLayersConvertAndLoad) {
  plat::FieldContext none;
  SceneField byName, byObject;
  plat::FieldCodec<SceneField>::Load(byName, "Garage", none);
  plat::FieldCodec<SceneField>::Load(byObject, {{"SceneAsset", "scenes/Garage.scene"}, {"SceneName", "Garage"}}, none);
  const std::string& a = byName;
  const std::string& b = byObject;
  EXPECT_EQ(a, "Garage");
  EXPECT_EQ(b, "Garage");
  EXPECT_EQ(byObject.SceneAsset, "scenes/Garage.scene");
  SceneField back;
  plat::FieldCodec<SceneField>::Load(back, plat::FieldCodec<SceneField>::Save(byObject, none), none);
  EXPECT_EQ(back.SceneName, "Garage");
  EXPECT_EQ(back.SceneAsset, "scenes/Garage.scene");

  Layer layer;
  plat::FieldCodec<Layer>::Load(layer, 9, none);
  int asInt = layer;
  EXPECT_EQ(asInt, 9);
}

// An entry can be a path, an object that names a preset and overrides some fields, or an object
// with values alone. Fields that are not given keep their defaults, as CutOffRPM does at 6800.
TEST_F(SettingsTest, PresetEntryForms) {
  Write("settings/presets/P", {{"MaxRPM", 5000}, {"DamageFactor", 0.5}, {"wheelSettings", {{{"WheelName", "FL"}}}}});
  CS byPath = LoadPresetEntry("settings/presets/P", "here");
  EXPECT_EQ(byPath.presetPath, "settings/presets/P");
  EXPECT_FALSE(byPath.missing);
  EXPECT_FLOAT_EQ(byPath.MaxRPM, 5000);
  EXPECT_FLOAT_EQ(byPath.CutOffRPM, 6800);  // default
  EXPECT_EQ(byPath.wheelSettings.size(), 1u);

  // The preset is applied first and the object's own fields on top: MaxRPM goes from 5000 to 6100,
  // while DamageFactor is not mentioned and stays 0.5.
  CS overridden = LoadPresetEntry({{"preset", "settings/presets/P"}, {"MaxRPM", 6100}, {"wheelSettings", Json::array()}}, "here");
  EXPECT_FLOAT_EQ(overridden.MaxRPM, 6100);
  EXPECT_FLOAT_EQ(overridden.DamageFactor, 0.5f);
  EXPECT_TRUE(overridden.wheelSettings.empty());  // an overriding list replaces the preset's

  CS inlined = LoadPresetEntry({{"MaxRPM", 4000}}, "here");
  EXPECT_TRUE(inlined.presetPath.empty());
  EXPECT_FLOAT_EQ(inlined.MaxRPM, 4000);
  EXPECT_FLOAT_EQ(inlined.RPMEngineToRPMWheelsSlow, 40);

  // The valid forms above must not log anything, which also makes sure that the messages checked
  // next come from the failing entries.
  EXPECT_TRUE(plat::Log::Entries().empty());
  CS missing = LoadPresetEntry("settings/presets/Gone", "cars/Car_09");
  EXPECT_TRUE(missing.missing);
  EXPECT_TRUE(LogHas("Car preset \"settings/presets/Gone\" could not be loaded"));
  // A number is neither a path nor an object, so the entry is marked missing in the same way as a
  // preset that does not load.
  CS wrong = LoadPresetEntry(42, "cars/Car_09");
  EXPECT_TRUE(wrong.missing);

  // The misspelled key is deliberate. An unknown field is logged by name, so a typing error in a
  // preset does not pass unnoticed.
  plat::Log::ClearEntries();
  LoadPresetEntry({{"MaxRMP", 4000}}, "cars/Car_09");
  EXPECT_TRUE(LogHas("Car preset has no field \"MaxRMP\""));
}

// Saving has to keep the preset path as well as the effective values. After the round trip MaxRPM
// is still the preset's 5000, the override is still 2, and the nested wheel list still has its one
// entry with 1.7.
TEST_F(SettingsTest, PresetSavesAndReloadsToTheSameValues) {
  Write("settings/presets/P", {{"MaxRPM", 5000}, {"wheelSettings", {{{"WheelName", "FL"}, {"ExtremumValue_Sideways", 1.7}}}}});
  CS original = LoadPresetEntry({{"preset", "settings/presets/P"}, {"m_BrakeSensitivity", 2}}, "here");
  plat::FieldContext none;
  Json saved = plat::FieldCodec<CS>::Save(original, none);
  CS reloaded = LoadPresetEntry(saved, "here");
  EXPECT_EQ(reloaded.presetPath, "settings/presets/P");
  EXPECT_FLOAT_EQ(reloaded.MaxRPM, 5000);
  EXPECT_FLOAT_EQ(reloaded.m_BrakeSensitivity, 2);
  ASSERT_EQ(reloaded.wheelSettings.size(), 1u);
  EXPECT_FLOAT_EQ(reloaded.wheelSettings[0].ExtremumValue_Sideways, 1.7f);
}

// The shipped content: the settings, the six presets and the cars that name them.
class ShippedContentTest : public ::testing::Test {
 protected:
  // Points the process-wide content directory at the shipped folder, so these tests only read from
  // it. The reset follows the switch, to drop settings cached from another test's folder, and
  // TearDown undoes both.
  void SetUp() override {
    saved_ = plat::Resources::ContentDir();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    B::Reset();
    plat::Log::ClearEntries();
  }
  void TearDown() override {
    B::Reset();
    plat::Resources::SetContentDir(saved_);
  }
  std::string saved_;
};

const char* const kPresets[] = {"Balanced", "Light", "Sport", "Muscle", "Utility", "Heavy"};

TEST_F(ShippedContentTest, SettingsNameEveryCarAndLoadableTemplates) {
  const GameSettings* game = B::GameSettings();
  ASSERT_NE(game, nullptr);
  // Indices run from 00 to 21, which makes 22 entries; checking the first and last path also pins
  // the order.
  ASSERT_EQ(game->AvailableVehicles.size(), 22u);
  EXPECT_EQ(game->AvailableVehicles.front(), "cars/Car_00");
  EXPECT_EQ(game->AvailableVehicles.back(), "cars/Car_21");
  const ResourcesSettings* resources = B::ResourcesSettings();
  ASSERT_NE(resources, nullptr);
  for (const std::string& path : {resources->PlayerControllerTemplate, resources->DefaultGroundDetection}) {
    // Adds the path to any failure inside the loop, where the null check alone would not say which
    // template is broken.
    SCOPED_TRACE(path);
    EXPECT_NE(plat::Resources::Load(path), nullptr);
  }
  const EditorHelperSettings* helper = B::EditorHelperSettings();
  for (const std::string& path : {helper->MainFrontLightShards, helper->TurnSignalShards, helper->BrakeShards,
                                  helper->ReverseShards, helper->GlassShards}) {
    SCOPED_TRACE(path);
    EXPECT_NE(plat::Resources::Load(path), nullptr);
  }
  EXPECT_TRUE(plat::Log::Entries().empty()) << plat::Log::Entries().front().message;
}

TEST_F(ShippedContentTest, PresetsLoadCleanlyAndDifferFromEachOther) {
  std::vector<CS> presets;
  for (const char* name : kPresets) {
    SCOPED_TRACE(name);
    CS p = LoadPresetEntry(std::string("settings/presets/") + name, "test");
    // Stops the test here if a preset did not load, because the checks below would otherwise judge
    // default values.
    ASSERT_FALSE(p.missing);
    EXPECT_EQ(p.wheelSettings.size(), 4u);
    // Brisk: full throttle until the car is within a few units per second of its top speed.
    EXPECT_GE(p.m_AccelSensitivity, 0.05f);
    EXPECT_GT(p.maxSpeedUserInput, 10);
    EXPECT_LT(p.maxSpeedUserInput, 30);
    for (const WheelSetting& w : p.wheelSettings) {
      EXPECT_GE(w.ExtremumValue_Sideways, 1.2f);
      // The friction curve needs its peak at a smaller slip than its tail, both sideways and
      // forward.
      EXPECT_LT(w.ExtremumSlip_Sideways, w.AsymptoteSlip_Sideways);
      EXPECT_LT(w.ExtremumSlip_Forward, w.AsymptoteSlip_Forward);
    }
    presets.push_back(p);
  }
  EXPECT_TRUE(plat::Log::Entries().empty()) << plat::Log::Entries().front().message;
  // A set drops equal tuples, so its size matches the number of presets only if no two agree in
  // all four values. Two presets may still share one, two or three of them.
  std::set<std::tuple<float, float, float, float>> characters;
  for (const CS& p : presets) {
    characters.insert({p.maxSpeedUserInput, p.m_AccelSensitivity, p.DamageFactor, p.wheelSettings[0].ExtremumValue_Sideways});
  }
  EXPECT_EQ(characters.size(), presets.size());
}

TEST_F(ShippedContentTest, EveryCarTemplatesPresetFitsItsCar) {
  int withSettings = 0;
  for (int i = 0; i < 22; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "cars/Car_%02d", i);
    SCOPED_TRACE(path);
    plat::TemplatePtr t = plat::Resources::Load(path);
    ASSERT_NE(t, nullptr);
    // Adds 1 for a CarSettings component and 0 for another type; value() supplies a default when a
    // component has no "type".
    for (const auto& c : t->root["components"]) withSettings += c.value("type", "") == "CarSettings";
    EXPECT_TRUE(CarSettings::CheckTemplate(*t));
  }
  EXPECT_TRUE(plat::Log::Entries().empty()) << plat::Log::Entries().front().message;
  // It is all or nothing: with no car carrying CarSettings the test is skipped, with all 22 it
  // passes, and any count in between fails, so a car cannot be forgotten.
  if (withSettings == 0) GTEST_SKIP() << "no car template carries CarSettings yet";
  EXPECT_EQ(withSettings, 22);
}

}  // namespace
}  // namespace presets_test
