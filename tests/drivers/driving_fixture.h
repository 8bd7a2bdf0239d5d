#pragma once
// A small track for the player's driving input: a straight road of two pieces, a car template
// (Car_00 unless a test asks for another), its tracker on a straight circuit, and the level and
// flow managers it reports to.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/touch_gestures_initializer.h"
#include "drivers/user_input.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/touch_gestures.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "platform/services/waypoint_circuit.h"
#include "platform/services/waypoint_progress_tracker.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer.h"
#include "vehicle/wheel.h"

namespace drivingtest {
using plat::Vec3;

class DrivingInput : public ::testing::Test {
 protected:
  DrivingInput() {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    plat::Layers::ResetNames();
    plat::Input::Reset();
    LevelRegistry::I().Reset();
    M_Game::CurrentHitRoad.reset();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
    engine.AddSystem(&input, plat::InputSystem::kSystemOrder);
    M_Menu::SelectedSN00 = 1;  // the driving screen
  }
  void SetUp() override { Build("cars/Car_00"); }

  void Build(const char* carTemplate) {

    plat::Scene& scene = engine.scene();
    levelManager = scene.CreateObject("M_Level")->AddComponent<M_Level>();
    levelManager->IsWorkingCreateLevel = true;  // the flow must not build levels of its own here
    game = scene.CreateObject("M_Game")->AddComponent<M_Game>();
    level = scene.CreateObject("Level")->AddComponent<Level>();
    levelManager->CurrentLevel = level;

    // The first piece reaches back behind the start line, under the car's tail.
    roadA = MakeRoad("Road_A", -10, 50);
    roadB = MakeRoad("Road_B", 40, trackLength - 40);
    plat::GameObject* circuitObject = scene.CreateObject("Circuit");
    circuit = circuitObject->AddComponent<plat::WaypointCircuit>();
    circuit->pointsFromChildren = false;
    circuit->SetWorldPoints({{0, 0.5f, 0}, {0, 0.5f, 40}, {0, 0.5f, trackLength}});

    plat::TemplatePtr t = plat::Resources::Load(carTemplate);
    car = plat::Resources::Instantiate(*t, level->gameObject());
    car->transform().SetPosition({0, 0.125f, 0});
    levelManager->CurrentCar = car;
    driver = car->GetComponent<UserInput>();
    controller = car->GetComponent<CarController>();
    body = car->GetComponent<plat::Rigidbody>();
    tracker = car->GetComponent<plat::WaypointProgressTracker>();
    tracker->SetCircuit(circuit);
    driver->Setup();
    Frames(60);  // settle on the suspension, no finger down
  }
  ~DrivingInput() override {
    M_Menu::SelectedSN00 = -1;
    plat::Input::Reset();
    LevelRegistry::I().Reset();
  }

  Road* MakeRoad(const char* name, float z, float length) {
    plat::GameObject* o = engine.scene().CreateObject(name);
    o->SetLayer(plat::Layers::NameToLayer("Road"));
    o->transform().SetPosition({0, 0, z});
    auto* box = o->AddComponent<plat::BoxCollider>();
    box->center = {0, -0.5f, length / 2};
    box->size = {6, 1, length};
    box->Refresh();
    return o->AddComponent<Road>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }
  void Fingers(int n) { plat::Input::SetScriptedFingers(n); }

  // Where the straight road ends (Build reads it).
  float trackLength = 80;
  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  plat::InputSystem input{false};
  M_Level* levelManager = nullptr;
  M_Game* game = nullptr;
  Level* level = nullptr;
  Road* roadA = nullptr;
  Road* roadB = nullptr;
  plat::WaypointCircuit* circuit = nullptr;
  plat::GameObject* car = nullptr;
  UserInput* driver = nullptr;
  CarController* controller = nullptr;
  plat::Rigidbody* body = nullptr;
  plat::WaypointProgressTracker* tracker = nullptr;
};

}  // namespace drivingtest
