// Applying a car's tuning preset: every value lands in its target, in the documented order, and
// a preset that does not fit its car is refused with a message naming the template.
#include <memory>

#include "platform/core/scene.h"
#include "platform/physics/wheel_collider.h"
#include "presets_fixture.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_settings.h"
#include "vehicle/ground_detection.h"
#include "vehicle/wheel.h"

namespace presets_test {
namespace {

// Stand in for the deformation controller and the driving input of other packages: the preset
// reaches those through their declared fields, by type name.
class DamageStandIn : public plat::Component {
 public:
  // The preset finds its target by this string, so it has to match the real component's type name.
  // Both fields start at 5, a value FullPreset does not use, which tells a written field from an
  // untouched one.
  const char* TypeName() const override { return "VehicleDamageController"; }
  float DamageFactor = 5;
  float DeformMultiplier = 5;
  // The names given to the visitor are the ones the preset writes to. Renaming one here breaks the
  // link even if the member keeps its name.
  void Fields(plat::FieldVisitor& f) override {
    f("DamageFactor", DamageFactor);
    f("DeformMultiplier", DeformMultiplier);
  }
};

// Starts at 5 throughout for the same reason: FullPreset writes 23, 0.11 and 1.4, while a refused
// preset must leave maxSpeed at 5.
class InputStandIn : public plat::Component {
 public:
  const char* TypeName() const override { return "UserInput"; }
  float maxSpeed = 5;
  float m_AccelSensitivity = 5;
  float m_BrakeSensitivity = 5;
  void Fields(plat::FieldVisitor& f) override {
    f("maxSpeed", maxSpeed);
    f("m_AccelSensitivity", m_AccelSensitivity);
    f("m_BrakeSensitivity", m_BrakeSensitivity);
  }
};

// The sideways peak is a parameter so that each wheel can get its own value and a mix-up between
// wheels shows; the other numbers are the same for every wheel.
Json WheelSettingJson(const std::string& name, float sideways) {
  return {{"WheelName", name},
          {"ExtremumSlip_Forward", 0.35},  {"ExtremumValue_Forward", 1.3},  {"AsymptoteSlip_Forward", 0.9},
          {"AsymptoteValue_Forward", 0.6}, {"Stiffness_Forward", 1.1},      {"ExtremumSlip_Sideways", 0.25},
          {"ExtremumValue_Sideways", sideways}, {"AsymptoteSlip_Sideways", 0.6}, {"AsymptoteValue_Sideways", 0.9},
          {"Stiffness_Sideways", 1.2}};
}

// A preset that differs from every default and from the car template.
Json FullPreset(int wheelSettings = 4) {
  // The numbers here are repeated as literals in the tests below, so a change has to be made in
  // both places.
  Json p = {{"MaxSpeedCarController", 140}, {"MaxMotorTorque", 900},     {"MaxRPM", 7700},
            {"RPMEngineToRPMWheelsFast", 21}, {"RPMEngineToRPMWheelsSlow", 33}, {"CutOffRPM", 7500},
            {"TargetCutOffRPM", 7100},      {"RPMToNextGear", 7200},     {"RPMToPrevGear", 3400},
            {"ChangeUpGearTime", 0.15},     {"ChangeDownGearTime", 0.12}, {"MaxForwardSlipToBlockChangeGear", 0.65},
            {"MainRatio", 9.0},             {"DamageFactor", 0.7},       {"DeformMultiplier", 0.22},
            {"maxSpeedUserInput", 23},      {"m_AccelSensitivity", 0.11}, {"m_BrakeSensitivity", 1.4}};
  p["wheelSettings"] = Json::array();
  // Setting k gets a sideways peak of 1.5 + 0.1 x k: 1.5, 1.6, 1.7 and 1.8 for four wheels.
  for (int k = 0; k < wheelSettings; ++k) p["wheelSettings"].push_back(WheelSettingJson("W" + std::to_string(k), 1.5f + 0.1f * k));
  return p;
}

class CarSettingsTest : public PresetsTest {
 protected:
  void SetUp() override {
    PresetsTest::SetUp();
    // The hook is static and outlives a test. It is cleared before and after each one, because a
    // leftover upgrade would scale DamageFactor in tests that expect the plain preset value.
    CarSettings::durabilityUpgrade = nullptr;
    plat::GameObject* ground = engine.scene().CreateObject("GroundDetection");
    auto* detection = ground->AddComponent<GroundDetection>();
    detection->DefaultGroundConfig = std::make_shared<GroundConfig>();
  }
  void TearDown() override {
    CarSettings::durabilityUpgrade = nullptr;
    PresetsTest::TearDown();
  }

  // A car with the stand-ins, its preset applied on the first frame.
  plat::GameObject* Car(const Json& csList, int wheels = 4) {
    plat::GameObject* car = Spawn(CarNode("Car_T", wheels, csList), "cars/Car_T");
    damage = car->AddComponent<DamageStandIn>();
    input = car->AddComponent<InputStandIn>();
    settings = car->GetComponent<CarSettings>();
    controller = car->GetComponent<CarController>();
    return car;
  }
  // Reads the friction from the physics wheel on the same object as the car's wheel k, which is
  // where the preset's curves end up.
  plat::WheelCollider& Primitive(int k) { return *controller->Wheels[k]->GetComponent<plat::WheelCollider>(); }

  // These four stay null until Car() has run, and point at the car of its latest call.
  DamageStandIn* damage = nullptr;
  InputStandIn* input = nullptr;
  CarSettings* settings = nullptr;
  CarController* controller = nullptr;
};

TEST_F(CarSettingsTest, EveryPresetValueLandsInItsTarget) {
  Car(Json::array({FullPreset()}));
  Frames(1);
  ASSERT_TRUE(settings->applied());
  // The references to the targets are filled in by the first frame; a wrong or missing one would
  // explain failures in the values further down.
  EXPECT_EQ(settings->CarController.get(), controller);
  EXPECT_EQ(settings->VehicleDamageController.get(), damage);
  EXPECT_EQ(settings->UserInput.get(), input);

  EXPECT_FLOAT_EQ(controller->MaxSpeed, 140);
  const EngineConfig& e = controller->Engine;
  EXPECT_FLOAT_EQ(e.MaxMotorTorque, 900);
  EXPECT_FLOAT_EQ(e.MaxRPM, 7700);
  EXPECT_FLOAT_EQ(e.RPMEngineToRPMWheelsFast, 21);
  EXPECT_FLOAT_EQ(e.RPMEngineToRPMWheelsSlow, 33);
  EXPECT_FLOAT_EQ(e.CutOffRPM, 7500);
  EXPECT_FLOAT_EQ(e.TargetCutOffRPM, 7100);
  EXPECT_FLOAT_EQ(e.RPMToNextGear, 7200);
  EXPECT_FLOAT_EQ(e.RPMToPrevGear, 3400);
  const GearboxConfig& g = controller->Gearbox;
  EXPECT_FLOAT_EQ(g.ChangeUpGearTime, 0.15f);
  EXPECT_FLOAT_EQ(g.ChangeDownGearTime, 0.12f);
  EXPECT_FLOAT_EQ(g.MaxForwardSlipToBlockChangeGear, 0.65f);
  EXPECT_FLOAT_EQ(g.MainRatio, 9);
  EXPECT_FLOAT_EQ(damage->DamageFactor, 0.7f);
  EXPECT_FLOAT_EQ(damage->DeformMultiplier, 0.22f);
  EXPECT_FLOAT_EQ(input->maxSpeed, 23);
  EXPECT_FLOAT_EQ(input->m_AccelSensitivity, 0.11f);
  EXPECT_FLOAT_EQ(input->m_BrakeSensitivity, 1.4f);

  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const plat::WheelFrictionCurve& f = Primitive(k).forwardFriction();
    EXPECT_FLOAT_EQ(f.extremumSlip, 0.35f);
    EXPECT_FLOAT_EQ(f.extremumValue, 1.3f);
    EXPECT_FLOAT_EQ(f.asymptoteSlip, 0.9f);
    EXPECT_FLOAT_EQ(f.asymptoteValue, 0.6f);
    const plat::WheelFrictionCurve& s = Primitive(k).sidewaysFriction();
    EXPECT_FLOAT_EQ(s.extremumSlip, 0.25f);
    // Wheel settings go by position: setting k to wheel k.
    EXPECT_FLOAT_EQ(s.extremumValue, 1.5f + 0.1f * k);
    EXPECT_FLOAT_EQ(s.asymptoteSlip, 0.6f);
    EXPECT_FLOAT_EQ(s.asymptoteValue, 0.9f);
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(plat::Log::Entries().empty()) << plat::Log::Entries().front().message;
}

TEST_F(CarSettingsTest, PresetOrderDerivedDrivetrainValuesKeepTheTemplates) {
  // Template: Engine.MaxMotorTorque 200 over two drive wheels, MainRatio 4. Preset: 900 and 9.
  Car(Json::array({FullPreset()}));
  // The derived values are worked out from the template before the preset overwrites its sources,
  // and they are not worked out again. With the preset's numbers the torque per drive wheel would
  // be 450 and the first gear ratio 27.
  Frames(1);
  EXPECT_FLOAT_EQ(controller->Engine.MaxMotorTorque, 900);
  EXPECT_FLOAT_EQ(controller->MaxMotorTorque, 100);  // 200 / 2, from the template
  EXPECT_FLOAT_EQ(controller->Gearbox.MainRatio, 9);
  ASSERT_EQ(controller->AllGearsRatio.size(), 5u);
  // The first entry is negative and the forward gears begin at index 2, so with three of them the
  // last is at index 4.
  EXPECT_FLOAT_EQ(controller->AllGearsRatio[0], -12);  // -(3 x 4)
  EXPECT_FLOAT_EQ(controller->AllGearsRatio[2], 12);   // 3 x 4
  EXPECT_FLOAT_EQ(controller->AllGearsRatio[4], 4);    // 1 x 4
}

TEST_F(CarSettingsTest, PresetOrderSurfaceStiffnessWinsLaterButKeepsThePresetCurve) {
  Car(Json::array({FullPreset()}));
  Frames(1);
  // Until a surface is set on the wheel, the stiffness is the preset's own, different for the two
  // directions.
  EXPECT_FLOAT_EQ(Primitive(0).forwardFriction().stiffness, 1.1f);
  EXPECT_FLOAT_EQ(Primitive(0).sidewaysFriction().stiffness, 1.2f);
  auto ice = std::make_shared<GroundConfig>();
  ice->WheelStiffness = 0.4f;
  // The surface replaces the stiffness of both curves and does not multiply it: the result is 0.4,
  // not 1.1 x 0.4 = 0.44. The peaks of the curves stay as the preset set them.
  controller->Wheels[0]->SetCurrentGroundConfig(ice);
  EXPECT_FLOAT_EQ(Primitive(0).forwardFriction().stiffness, 0.4f);
  EXPECT_FLOAT_EQ(Primitive(0).sidewaysFriction().stiffness, 0.4f);
  EXPECT_FLOAT_EQ(Primitive(0).forwardFriction().extremumValue, 1.3f);
  EXPECT_FLOAT_EQ(Primitive(0).sidewaysFriction().extremumValue, 1.5f);
}

TEST_F(CarSettingsTest, PresetOrderOnlyTheFirstPresetCounts) {
  // Differs from the first preset in one engine value and one input value, so a later entry
  // leaking into either target would show.
  Json second = FullPreset();
  second["MaxRPM"] = 1234;
  second["maxSpeedUserInput"] = 99;
  Car(Json::array({FullPreset(), second}));
  Frames(1);
  EXPECT_FLOAT_EQ(controller->Engine.MaxRPM, 7700);
  EXPECT_FLOAT_EQ(input->maxSpeed, 23);
}

TEST_F(CarSettingsTest, PresetOrderTheCarsOwnFieldsWinOverTheNamedPresetFile) {
  // The file has to be written before the car's preset list is resolved, since the entry refers to
  // it by path.
  Write("settings/presets/Base", FullPreset());
  // The entry is laid over the file field by field: the two fields it lists win, and the rest
  // still come from the file.
  Car(Json::array({{{"preset", "settings/presets/Base"}, {"MaxRPM", 5100}, {"DamageFactor", 0.5}}}));
  Frames(1);
  EXPECT_FLOAT_EQ(controller->Engine.MaxRPM, 5100);
  EXPECT_FLOAT_EQ(damage->DamageFactor, 0.5f);
  EXPECT_FLOAT_EQ(controller->Engine.CutOffRPM, 7500);  // from the file
  EXPECT_FLOAT_EQ(input->maxSpeed, 23);                // from the file
}

TEST_F(CarSettingsTest, DefaultSlowLerpRateIsTenTimesTheEngines) {
  // An empty entry still counts as a preset, so the defaults of its fields are written over the
  // template's values.
  Car(Json::array({Json::object()}));
  // Read before the first frame, this is still the engine's own rate; the frame then replaces 4
  // with the preset's default of 40.
  EXPECT_FLOAT_EQ(controller->Engine.RPMEngineToRPMWheelsSlow, 4);
  Frames(1);
  EXPECT_FLOAT_EQ(controller->Engine.RPMEngineToRPMWheelsSlow, 40);
}

TEST_F(CarSettingsTest, FewerWheelSettingsLeaveTheLastWheelsAsAuthored) {
  // Three settings on a car with four wheels are accepted: wheels 0 to 2 are set and wheel 3 is
  // left alone.
  Car(Json::array({FullPreset(3)}));
  Frames(1);
  EXPECT_FLOAT_EQ(Primitive(2).forwardFriction().extremumValue, 1.3f);
  const plat::WheelFrictionCurve& untouched = Primitive(3).forwardFriction();
  // These four numbers come from the car template, and each differs from the preset's 0.35, 1.3,
  // 0.9 and 0.6.
  EXPECT_FLOAT_EQ(untouched.extremumSlip, 0.3f);
  EXPECT_FLOAT_EQ(untouched.extremumValue, 0.9f);
  EXPECT_FLOAT_EQ(untouched.asymptoteSlip, 0.7f);
  EXPECT_FLOAT_EQ(untouched.asymptoteValue, 0.4f);
  EXPECT_EQ(Primitive(3).sidewaysFriction(), plat::DefaultSidewaysFriction());
}

TEST_F(CarSettingsTest, MoreWheelSettingsThanWheelsAreRefusedNamingTheTemplate) {
  // The car still spawns with a setting too many; the mismatch is found by CheckCar, or by the
  // first frame if nobody asked before.
  plat::GameObject* car = Car(Json::array({FullPreset(5)}));
  EXPECT_FALSE(CarSettings::CheckCar(*car, "cars/Car_T"));
  EXPECT_TRUE(LogHas("cars/Car_T"));
  EXPECT_TRUE(LogHas("5 wheel settings but the car has 4 wheels"));

  // The first frame applies nothing: the template's values stay.
  plat::Log::ClearEntries();
  // The log was emptied just before, so an entry found after this frame comes from the refusal on
  // the frame itself and not from CheckCar.
  Frames(1);
  EXPECT_FALSE(settings->applied());
  EXPECT_FALSE(plat::Log::Entries().empty());
  // The refusal is all or nothing: even the engine, the input and wheel 0, which the preset could
  // have served, keep their old values.
  EXPECT_FLOAT_EQ(controller->Engine.MaxRPM, 6000);
  EXPECT_FLOAT_EQ(input->maxSpeed, 5);
  EXPECT_FLOAT_EQ(Primitive(0).forwardFriction().extremumValue, 0.9f);
}

// Fewer settings than wheels pass, as with four for six. More settings than wheels, an empty list
// and a file that cannot be loaded are refused.
TEST_F(CarSettingsTest, CheckCarCases) {
  struct Case {
    const char* what;
    Json csList;
    int wheels;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {"fitting preset", Json::array({FullPreset(4)}), 4, true, ""},
      {"six wheels, four settings", Json::array({FullPreset(4)}), 6, true, ""},
      {"no preset", Json::array(), 4, false, "lists no preset"},
      {"missing preset file", Json::array({"settings/presets/Nowhere"}), 4, false, "could not be loaded"},
      {"too many settings", Json::array({FullPreset(3)}), 2, false, "3 wheel settings but the car has 2 wheels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a message left by an earlier case could satisfy LogHas for the current one.
    plat::Log::ClearEntries();
    plat::GameObject* car = Spawn(CarNode("Car_T", c.wheels, c.csList), "cars/Car_T");
    EXPECT_EQ(CarSettings::CheckCar(*car, "cars/Car_T"), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(LogHas(c.message));
      EXPECT_TRUE(LogHas("cars/Car_T"));
    }
    // Removes the car at once, so the next case does not share the scene with it.
    engine.scene().DestroyImmediate(car);
  }
  // A car without CarSettings has nothing to apply.
  plat::GameObject* plain = Spawn(CarNode("Car_P", 4));
  EXPECT_TRUE(CarSettings::CheckCar(*plain, "cars/Car_P"));
}

TEST_F(CarSettingsTest, DurabilityUpgradeMultipliesThePresetDamageFactorOnce) {
  // Level 2 picks the third entry, so the preset's factor of 1 becomes 1 x 0.8.
  CarSettings::durabilityUpgrade = [] { return DurabilityUpgradeLevels{{1.0f, 0.9f, 0.8f}, 2}; };
  Json preset = FullPreset();
  preset["DamageFactor"] = 1;
  Car(Json::array({preset}));
  Frames(1);
  EXPECT_FLOAT_EQ(damage->DamageFactor, 0.8f);
  // Setting the car up again starts from the preset, not from the upgraded value.
  ASSERT_TRUE(settings->Apply());
  // A second multiplication on top of the first result would give 0.8 x 0.8 = 0.64.
  EXPECT_FLOAT_EQ(damage->DamageFactor, 0.8f);
}

// The level is an index into the table, counted from 0 and clamped to its ends. An empty table
// gives 1 at whatever level, so the preset's factor stays unchanged.
TEST_F(CarSettingsTest, DurabilityMultiplierTable) {
  struct Case {
    std::vector<float> parameters;
    int level;
    float expected;
    bool warns;
  };
  const Case cases[] = {
      {{1.0f, 0.9f, 0.8f}, 0, 1.0f, false},
      {{1.0f, 0.9f, 0.8f}, 1, 0.9f, false},
      {{1.0f, 0.9f, 0.8f}, 2, 0.8f, false},
      {{1.0f, 0.9f, 0.8f}, 7, 0.8f, true},   // past the table: its last entry
      {{1.0f, 0.9f, 0.8f}, -1, 1.0f, true},  // before it: its first
      {{}, 3, 1.0f, false},                  // no table: no upgrade
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    plat::Log::ClearEntries();
    EXPECT_FLOAT_EQ(CarSettings::DurabilityMultiplier({c.parameters, c.level}), c.expected);
    // A clamped level must leave a log entry, while a level inside the table or an empty table
    // must stay silent.
    EXPECT_EQ(!plat::Log::Entries().empty(), c.warns);
  }
}

TEST_F(CarSettingsTest, MissingOptionalTargetsAreSkipped) {
  plat::GameObject* car = Spawn(CarNode("Car_T", 4, Json::array({FullPreset()})));
  auto* only = car->GetComponent<CarSettings>();
  Frames(1);
  EXPECT_TRUE(only->applied());
  EXPECT_FALSE(only->VehicleDamageController);
  EXPECT_FALSE(only->UserInput);
  // The absent targets do not stop the rest of the preset from reaching the engine.
  EXPECT_FLOAT_EQ(car->GetComponent<CarController>()->Engine.MaxRPM, 7700);
}

TEST_F(CarSettingsTest, AFieldTheTargetDoesNotDeclareIsReported) {
  // Answers to the type name the preset looks for but declares another field, so the lookup
  // succeeds and the write of maxSpeed is what fails.
  class OldInput : public plat::Component {
   public:
    const char* TypeName() const override { return "UserInput"; }
    float topSpeed = 0;
    void Fields(plat::FieldVisitor& f) override { f("topSpeed", topSpeed); }
  };
  plat::GameObject* car = Spawn(CarNode("Car_T", 4, Json::array({FullPreset()})));
  car->AddComponentInstance(new OldInput());
  Frames(1);
  EXPECT_TRUE(LogHas("has no field \"maxSpeed\""));
}

TEST_F(CarSettingsTest, ClonedCarKeepsItsPresetAndAppliesItAgain) {
  plat::GameObject* car = Spawn(CarNode("Car_T", 4, Json::array({FullPreset()})));
  Frames(1);
  // Cloned after the original's preset was applied; the copy must still apply its own on the frame
  // that follows.
  plat::GameObject* copy = engine.scene().Clone(car);
  auto* copied = copy->GetComponent<CarSettings>();
  ASSERT_EQ(copied->CSList.size(), 1u);
  // Checked before the next frame, so the list is seen as the clone received it.
  EXPECT_FLOAT_EQ(copied->CSList[0].MaxRPM, 7700);
  EXPECT_EQ(copied->CSList[0].wheelSettings.size(), 4u);
  Frames(1);
  EXPECT_TRUE(copied->applied());
}

}  // namespace
}  // namespace presets_test

namespace presets_test {
namespace {

// CheckTemplate must reach the same verdicts from the template's data as CheckCar does from a
// spawned car, so a bad car can be refused before it is built.
TEST_F(PresetsTest, TemplateCheckMatchesTheInstanceCheck) {
  struct Case {
    const char* what;
    Json csList;
    int wheels;
    bool ok;
    const char* message;
  };
  // The four settings are empty because only their number matters to this check: four fit a car
  // with four wheels and are refused on one with two.
  Write("settings/presets/Four", {{"wheelSettings", Json::array({Json::object(), Json::object(), Json::object(),
                                                                 Json::object()})}});
  const Case cases[] = {
      {"fitting named preset", Json::array({"settings/presets/Four"}), 4, true, ""},
      {"named preset on a two-wheeler", Json::array({"settings/presets/Four"}), 2, false,
       "Preset \"settings/presets/Four\" of CarSettings lists 4 wheel settings but the car has 2 wheels"},
      {"no preset", Json::array(), 4, false, "lists no preset"},
      {"missing preset file", Json::array({"settings/presets/Nowhere"}), 4, false, "could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::Log::ClearEntries();
    // Nothing is spawned here; the path given as the first value is the one that must appear in
    // brackets in the messages.
    plat::Template t{"cars/Car_T", CarNode("Car_T", c.wheels, c.csList)};
    EXPECT_EQ(CarSettings::CheckTemplate(t), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(LogHas(c.message));
      EXPECT_TRUE(LogHas("[cars/Car_T]"));
    }
  }
  plat::Template plain{"cars/Car_P", CarNode("Car_P", 4)};
  // A template without CarSettings passes, as a spawned car without it does.
  EXPECT_TRUE(CarSettings::CheckTemplate(plain));
}

}  // namespace
}  // namespace presets_test

namespace presets_test {
namespace {

// The preset reaches the driving input and the deformation controller by their field names; the
// real components must declare them.
TEST(PresetTargetsTest, RealTargetsDeclareTheFieldsThePresetWrites) {
  struct Target {
    const char* type;
    std::vector<std::string> fields;
  };
  const Target targets[] = {
      {"UserInput", {"maxSpeed", "m_AccelSensitivity", "m_BrakeSensitivity"}},
      {"VehicleDamageController", {"DamageFactor", "DeformMultiplier"}},
  };
  // Counts the targets that were really examined, so a run that found neither is told apart from a
  // pass.
  int checked = 0;
  for (const Target& t : targets) {
    SCOPED_TRACE(t.type);
    if (!plat::ComponentRegistry::Has(t.type)) continue;  // that package is not built yet
    // The component is not attached to an object, so the test owns it and frees it at the end of
    // the round.
    std::unique_ptr<plat::Component> component(plat::ComponentRegistry::Create(t.type));
    plat::FieldContext none;
    plat::FieldSaver saver(none);
    // Running the component's own Fields through a saver collects its declared names as keys, so a
    // renamed field is caught here and not first in a car whose preset has no effect.
    component->Fields(saver);
    for (const std::string& field : t.fields) EXPECT_TRUE(saver.out.contains(field)) << field;
    ++checked;
  }
  // Reported as skipped, because a plain pass would suggest that the names had been compared.
  if (checked == 0) GTEST_SKIP() << "neither target is built yet";
}

}  // namespace
}  // namespace presets_test
