/*
 * Gives tests a private world to run in: an engine, a physics world and an empty temporary content
 * folder. A test writes JSON files into that folder, spawns objects from JSON nodes, steps the
 * engine and then looks at the objects or the log. The content directory, clock and log are
 * process-wide, so SetUp redirects or clears them and TearDown puts the previous content directory
 * back. CarNode supplies a complete drivable car, so a test spells out just the parts it cares
 * about.
 */
#pragma once
// A fresh engine, physics world and content folder per test. Tests write the templates, presets
// and balance settings they need into the folder; cars are built from small JSON nodes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "vehicle/game_settings.h"

namespace presets_test {

using Json = nlohmann::json;

// A car of `wheels` wheels (FL, FR, RL, RR, then W4...) with a template engine and gearbox; the
// CarSettings component is added when `csList` is not null.
inline Json CarNode(const std::string& name, int wheels = 4, const Json& csList = nullptr) {
  static const char* kNames[] = {"FL", "FR", "RL", "RR"};
  Json wheelRefs = Json::array();
  Json wheelNodes = Json::array();
  for (int k = 0; k < wheels; ++k) {
    std::string n = k < 4 ? kNames[k] : "W" + std::to_string(k);
    // References are paths below the car's own root, such as "Wheels/FL", so they match the
    // "Wheels" child built at the end. A car nested in a larger scene node needs its name put in
    // front.
    wheelRefs.push_back("Wheels/" + n);
    // Even indices sit on the left and odd ones on the right. The first two wheels are at z 1.3
    // and the next two at -1.3; for wheel 4, k / 4 is 1, which gives z -1.8.
    float x = (k % 2 == 0) ? -0.8f : 0.8f;
    float z = (k < 2) ? 1.3f : -1.3f - 0.5f * float(k / 4);
    wheelNodes.push_back({{"name", n},
                          {"position", {x, 0.35, z}},
                          {"components",
                           {{{"type", "WheelCollider"},
                             {"radius", 0.35},
                             {"forwardFriction", {{"extremumSlip", 0.3}, {"extremumValue", 0.9},
                                                  {"asymptoteSlip", 0.7}, {"asymptoteValue", 0.4}, {"stiffness", 0.7}}}},
                            {{"type", "Wheel"}, {"DriveWheel", k >= 2}, {"SteerPercent", k < 2 ? 1.0 : 0.0}}}}});
  }
  // Tests replace or edit the CarController as components[2], so it must stay third; the optional
  // CarSettings is appended after it to keep that index valid.
  Json components = Json::array();
  components.push_back({{"type", "Rigidbody"}, {"mass", 1000}});
  components.push_back({{"type", "BoxCollider"}, {"center", {0, 0.6, 0}}, {"size", {1.8, 0.8, 4}}});
  components.push_back({{"type", "CarController"},
                        {"Wheels", wheelRefs},
                        {"COM", "COM"},
                        {"MaxSpeed", 55},
                        {"Engine", {{"MaxMotorTorque", 200}, {"MaxRPM", 6000}, {"RPMToNextGear", 5500}}},
                        {"Gearbox", {{"GearsRatio", {3.0, 2.0, 1.0}}, {"MainRatio", 4.0}, {"ReversGearRatio", 3.0},
                                     {"ChangeUpGearTime", 0.9}}}});
  if (!csList.is_null()) components.push_back({{"type", "CarSettings"}, {"CSList", csList}});
  Json body = {{"name", "Body"},
               {"position", {0, 0.6, 0}},
               {"components",
                {{{"type", "MeshFilter"}, {"mesh", {{"shape", "box"}, {"size", {1.8, 0.8, 4}}}}},
                 {{"type", "MeshRenderer"}, {"materials", {{{"color", "#3366cc"}}}}}}}};
  Json com = {{"name", "COM"}, {"position", {0, 0.3, 0}}};
  return {{"name", name},
          {"components", components},
          {"children", {{{"name", "Wheels"}, {"children", wheelNodes}}, body, com}}};
}

class PresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time and log entries outlive a single test, so they are cleared here; otherwise a check for
    // an empty log could fail on an earlier test's messages.
    plat::Time::Reset();
    plat::Log::ClearEntries();
    savedContentDir_ = plat::Resources::ContentDir();
    dir_ = std::filesystem::temp_directory_path() /
           ("plimtor-presets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    plat::Resources::SetContentDir(dir_.string());
    // Comes after the content directory is switched, so whatever is read next comes from this
    // test's folder.
    B::Reset();
  }
  void TearDown() override {
    B::Reset();
    plat::Resources::SetContentDir(savedContentDir_);
    std::filesystem::remove_all(dir_);
  }

  // Writes content/<path>.json.
  void Write(const std::string& path, const Json& value) {
    std::filesystem::path file = dir_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed when the statement ends, so the file can be loaded straight
    // away.
    std::ofstream(file) << value.dump(1);
  }

  plat::GameObject* Spawn(const Json& node, const std::string& where = "test") {
    return plat::Resources::InstantiateNode(node, where, nullptr);
  }

  void Frames(int n) {
    // A step is 1/120 of a second. Tests often run one frame just to let pending destruction and
    // start-up work happen.
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }

  bool LogHas(const std::string& text) const {
    for (const plat::LogEntry& e : plat::Log::Entries()) {
      if (e.message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  plat::Engine engine;
  // Built from engine, so it must be declared after it; members are destroyed in reverse order,
  // and the world goes first.
  plat::PhysicsWorld world{engine};

 private:
  std::string savedContentDir_;
  std::filesystem::path dir_;
};

}  // namespace presets_test
