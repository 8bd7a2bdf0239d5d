#pragma once
// A fresh engine with physics and tweens per test, an in-memory preference store, and builders
// for the scene camera (rig node, framing and chase components, director) and a simple car.
#include <gtest/gtest.h>

#include <string>

#include "cameras/camera_multi_target.h"
#include "cameras/car_camera_script.h"
#include "cameras/m_camera.h"
#include "flow/m_level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "vehicle/car_controller.h"

class CamerasTest : public ::testing::Test {
 protected:
  CamerasTest() {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    plat::Input::Reset();
    plat::Screen::ResetToHeadless();
    plat::PrefStore::Instance().Open(":memory:");
    plat::TweenManager::Instance().Clear();
    M_Camera::II.reset();
    M_Level::II.reset();
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
    engine.AddSystem(&input, plat::InputSystem::kSystemOrder);
  }
  ~CamerasTest() override {
    plat::TweenManager::Instance().Clear();
    M_Camera::II.reset();
    M_Level::II.reset();
  }

  plat::GameObject* Create(const std::string& name, plat::GameObject* parent = nullptr) {
    return engine.scene().CreateObject(name, parent);
  }

  // The scene camera as the game scene has it: director, rig node with both camera components
  // (the chase camera off) and the camera itself below the rig node.
  void BuildSceneCamera() {
    rig = Create("CameraT");
    plat::GameObject* view = Create("Main Camera", rig);
    view->SetTag("MainCamera");
    camera = view->AddComponent<plat::Camera>();
    framing = rig->AddComponent<CameraMultiTarget>();
    framing->_camera = camera;
    chase = rig->AddComponent<CarCameraScript>();
    chase->Camera = camera;
    chase->SetEnabled(false);
    plat::GameObject* manager = Create("M_Camera");
    director = manager->AddComponent<M_Camera>();
    director->CameraMultiTarget = framing;
    director->CarCameraScript = chase;
    director->CameraT = rig;
  }

  // A box car: body, collider, visible mesh, centre-of-mass marker and the drivetrain.
  CarController* BuildCar(const std::string& name = "Car", const plat::Vec3& size = {1.9f, 0.9f, 4.2f}) {
    plat::GameObject* car = Create(name);
    auto* body = car->AddComponent<plat::Rigidbody>();
    body->SetUseGravity(false);
    auto* box = car->AddComponent<plat::BoxCollider>();
    box->size = size;
    box->Refresh();
    plat::GameObject* mesh = Create("Body", car);
    mesh->AddComponent<plat::MeshFilter>()->SetSharedMesh(plat::meshgen::Box(size));
    mesh->AddComponent<plat::MeshRenderer>();
    plat::GameObject* com = Create("COM", car);
    car->SetActive(false);  // wire the drivetrain before it wakes
    auto* controller = car->AddComponent<CarController>();
    controller->COM = com;
    car->SetActive(true);
    return controller;
  }

  // The level manager with a current car.
  M_Level* BuildLevelWithCar(plat::GameObject* car) {
    plat::GameObject* o = Create("M_Level");
    auto* level = o->AddComponent<M_Level>();
    level->CurrentCar = car;
    return level;
  }

  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  plat::Engine engine;
  plat::InputSystem input{false};
  plat::PhysicsWorld world{engine};
  plat::GameObject* rig = nullptr;
  plat::Camera* camera = nullptr;
  CameraMultiTarget* framing = nullptr;
  CarCameraScript* chase = nullptr;
  M_Camera* director = nullptr;
};
