/*
 * Builds a small scene with a drivable car and lets tests run it in fixed steps. A test usually
 * calls Detection, Road and BuildCar, then Settle; from then on it changes the driver's fields and
 * calls Steps, or uses the probes to set internal values and run one step alone. BuildCar
 * assembles everything while the car is inactive and activates it last, so data that creation
 * reads must be set before that point, through beforeActivate. The fixture's plain pointers refer
 * to objects in the scene and are replaced by the next BuildCar.
 */
#pragma once
// A four-wheeled test car (1,200 kg, rear drive, front steering) on a long flat static road,
// with a scripted driver, and probes that open the drivetrain's and the wheel's steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "vehicle/car_controller.h"
#include "vehicle/ground_detection.h"
#include "vehicle/object_ground_entity.h"
#include "vehicle/wheel.h"

namespace vehicle_testing {

using plat::GameObject;
using plat::Vec3;

// A driver that holds whatever the test sets.
struct TestControl : ICarControl {
  // The pedals are used from 0 to 1; a positive horizontal steers to the right. The car reads the
  // fields through the overrides below, so a change between frames takes effect in the next one.
  float accel = 0;
  float brake = 0;
  float horizontal = 0;
  bool handBrake = false;
  float Acceleration() const override { return accel; }
  float BrakeReverse() const override { return brake; }
  float Horizontal() const override { return horizontal; }
  bool HandBrake() const override { return handBrake; }
};

// Makes single steps of the drivetrain callable, so a test can run one without the rest of a frame
// changing its inputs first.
class CarProbe : public CarController {
 public:
  using CarController::BrakeStep;
  using CarController::EngineStep;
  using CarController::SteeringStep;
  using CarController::TorqueFactor;
  using CarController::TransmissionStep;
  // Holds only until the next frame, which derives speed and angle from the body again.
  void SetMotion(float speed, float velocityAngle) {
    CurrentSpeed_ = speed;
    VelocityAngle_ = velocityAngle;
  }
  // Sets the demands directly, bypassing the driver and the pedal swap in reverse; the next frame
  // reads the driver again.
  void SetPedals(float acceleration, float brake) {
    CurrentAcceleration_ = acceleration;
    CurrentBrake_ = brake;
  }
};

// Lets a test put a wheel into a state, such as spinning, that would be slow or unreliable to
// reach by driving.
class WheelProbe : public Wheel {
 public:
  using Wheel::ApplyGroundHit;
  void SetSlips(float forward, float sideways) {
    CurrentForwardSlip_ = forward;
    CurrentSidewaysSlip_ = sideways;
  }
  void SetTemperature(float t) { WheelTemperature_ = t; }
  void SetSlipNormalized(float slip) { SlipNormalized_ = slip; }
};

// Owns the engine, the physics world and the driver, and is created anew for each test.
class VehicleTest : public ::testing::Test {
 protected:
  // Seconds per frame, so 50 steps make one second.
  static constexpr float kStep = 0.02f;

  // Clock, log, layer names and random generator are static and outlive a test; resetting them
  // keeps results independent of the order in which tests run.
  VehicleTest() {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    plat::Layers::ResetNames();
    plat::Random::InitState(1234);
  }

  // The box is placed by its centre, so it is lowered by half its height: a top of 0 with a height
  // of 1 puts the centre at -0.5.
  GameObject* Road(float top = 0, Vec3 size = {400, 1, 4000}) {
    GameObject* g = engine.scene().CreateObject("Road");
    g->transform().SetPosition({0, top - size.y * 0.5f, 0});
    g->AddComponent<plat::BoxCollider>()->size = size;
    return g;
  }

  // The scene's surface lookup with a default record of the given grip.
  GroundDetection* Detection(float stiffness = 1) {
    GameObject* o = engine.scene().CreateObject("GroundDetection");
    auto* d = o->AddComponent<GroundDetection>();
    defaultGround = std::make_shared<GroundConfig>();
    defaultGround->Caption = "Default";
    defaultGround->WheelStiffness = stiffness;
    // The same shared record stays in defaultGround, so tests can compare a wheel's surface with
    // it by pointer.
    d->DefaultGroundConfig = defaultGround;
    return d;
  }

  // Builds the car inactive, as a template would be, and switches it on at the end so the body
  // is created before its wheels.
  CarProbe* BuildCar(Vec3 position = {0, 0.9f, 0}, float yawDegrees = 0) {
    car = engine.scene().CreateObject("Car");
    car->SetActive(false);
    car->transform().SetPosition(position);
    car->transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0)));
    car->AddComponent<plat::BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
    body = car->AddComponent<plat::Rigidbody>();
    body->SetMass(1200);

    GameObject* view = engine.scene().CreateObject("Body", car);
    view->AddComponent<plat::MeshFilter>()->SetSharedMesh(plat::meshgen::Box({1.8f, 0.6f, 4.0f}));
    bodyRenderer = view->AddComponent<plat::MeshRenderer>();
    GameObject* com = engine.scene().CreateObject("COM", car);
    com->transform().SetLocalPosition({0, -0.25f, 0.1f});

    wheelHolder = engine.scene().CreateObject("Wheels", car);
    // In the order of the names: front left, front right, rear left, rear right. The index tests
    // below rely on this, with 0 and 1 steering and 2 and 3 driven and held by the hand brake.
    const Vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    controller = car->AddComponent<CarProbe>();
    for (int i = 0; i < 4; ++i) {
      GameObject* w = engine.scene().CreateObject(names[i], wheelHolder);
      w->transform().SetLocalPosition(mounts[i]);
      auto* collider = w->AddComponent<plat::WheelCollider>();
      collider->radius = 0.35f;
      collider->suspensionDistance = 0.3f;
      GameObject* wheelView = engine.scene().CreateObject("View", w);
      engine.scene().CreateObject("Rim", wheelView);
      engine.scene().CreateObject("Tyre", wheelView);
      wheels[i] = w->AddComponent<WheelProbe>();
      wheels[i]->WheelView = plat::Ref<GameObject>(wheelView);
      wheels[i]->SteerPercent = i < 2 ? 1.0f : 0.0f;
      wheels[i]->DriveWheel = i >= 2;
      wheels[i]->HandBrakeWheel = i >= 2;
      wheels[i]->MaxBrakeTorque = 800;
      wheels[i]->Health = 100;
      // The car's list keeps the order of wheels[], so both can be indexed alike.
      controller->Wheels.emplace_back(wheels[i]);
    }
    controller->COM = plat::Ref<GameObject>(com);
    controller->Gearbox.GearsRatio = {3.5f, 2.2f, 1.5f, 1.1f, 0.9f};
    controller->Gearbox.MainRatio = 3.4f;
    controller->Gearbox.ReversGearRatio = 3.2f;
    controller->Engine.MaxMotorTorque = 150;
    controller->SetCarControl(&driver);
    // Runs when the car is complete but still inactive: car and controller can already be used,
    // and creation will see whatever is changed here.
    if (beforeActivate) beforeActivate();
    car->SetActive(true);
    return controller;
  }

  // A car on the road in front of a camera, so its wheels are drawn; returns the camera.
  plat::GameObject* CarOnRoadInView() {
    plat::Screen::ResetToHeadless();
    plat::GameObject* cam = engine.scene().CreateObject("Cam");
    cam->AddComponent<plat::Camera>();
    // 15 units behind the car and unrotated, so it looks along +z towards it.
    cam->transform().SetPosition({0, 2, -15});
    Detection();
    Road();
    BuildCar();
    return cam;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  // Lets the car drop onto its suspension and come to rest.
  void Settle() { Steps(60); }
  // The part of the velocity along the car's heading: negative in reverse and near zero in a
  // purely sideways slide.
  float ForwardSpeed() const { return glm::dot(body->velocity(), car->transform().forward()); }

  // Looks for a part of a message among the entries logged since the constructor cleared them.
  bool LogHas(const std::string& text) const {
    for (const plat::LogEntry& e : plat::Log::Entries()) {
      if (e.message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Must be declared before world, which is constructed from it; members are destroyed in reverse
  // order, so the world also goes first.
  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  TestControl driver;
  // Template data a test adds to the car before it is created.
  std::function<void()> beforeActivate;
  GroundConfigPtr defaultGround;
  // Not owned: the scene holds these objects, and the pointers dangle once a test destroys the
  // car, until BuildCar sets them again.
  GameObject* car = nullptr;
  GameObject* wheelHolder = nullptr;
  plat::Rigidbody* body = nullptr;
  plat::MeshRenderer* bodyRenderer = nullptr;
  CarProbe* controller = nullptr;
  WheelProbe* wheels[4] = {};
};

}  // namespace vehicle_testing
