// Cost of one physics step of a four-wheeled 1,200 kg car on a flat road: our wheels against
// Bullet's own raycast vehicle, both circling under the same throttle and steering, at the same
// number of sub-steps (ours sub-step the tyres inside one world step; the raycast vehicle needs
// one world step per sub-step). Both hold about 10 units/s with the throttle. Prints `wheel step / raycast vehicle step: R` for one sub-step,
// then the same ratio at the game's sub-step counts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace {

using namespace plat;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr float kMass = 1200;
constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 35000, kDamper = 4500;
constexpr float kTorque = 400;  // rear wheels, N*m
constexpr float kSteer = 12;    // degrees, front wheels
constexpr float kCruise = 10;   // throttle off above this speed, so both cars keep circling
const btVector3 kChassisHalf(0.9f, 0.3f, 2.0f);
const Vec3 kMounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};

// Runs `step` for warm-up then timed rounds; returns the best microseconds per step.
template <class Step>
double BestMicrosPerStep(Step&& step, int steps, int rounds) {
  for (int i = 0; i < steps; ++i) step();
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) step();
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / steps;
    best = std::min(best, us);
  }
  return best;
}

struct OurCar {
  Engine engine;
  PhysicsWorld world{nullptr};
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};

  explicit OurCar(int substeps) {
    GameObject* road = engine.scene().CreateObject("Road");
    road->transform().SetPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->size = {400, 1, 400};
    car = engine.scene().CreateObject("Car");
    car->transform().SetPosition({0, 0.45f, 0});
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
    body = car->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetCenterOfMass({0, -0.2f, 0});
    WheelCollider* first = nullptr;
    for (int i = 0; i < 4; ++i) {
      GameObject* w = engine.scene().CreateObject("Wheel", car);
      w->transform().SetLocalPosition(kMounts[i]);
      auto* wc = w->AddComponent<WheelCollider>();
      wc->radius = kRadius;
      wc->suspensionDistance = kTravel;
      wc->suspensionSpring = {kSpring, kDamper, 0.5f};
      if (i < 2) wc->SetSteerAngle(kSteer);
      wheels[i] = wc;
      if (!first) first = wc;
    }
    first->ConfigureVehicleSubsteps(1e9f, substeps, substeps);
  }
  void Step() {
    float torque = speed() < kCruise ? kTorque : 0.0f;
    for (int i = 2; i < 4; ++i) wheels[i]->SetMotorTorque(torque);
    world.PhysicsStep(kStep);
  }
  float speed() const { return glm::length(body->velocity()); }
};

struct BulletCar {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape roadShape{btVector3(200, 0.5f, 200)};
  btBoxShape chassisShape{kChassisHalf};
  btCompoundShape compound;
  std::unique_ptr<btRigidBody> road, chassis;
  btDefaultVehicleRaycaster raycaster{&world};
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  int substeps;

  explicit BulletCar(int n) : substeps(n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo roadInfo(0, nullptr, &roadShape);
    road = std::make_unique<btRigidBody>(roadInfo);
    road->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(road.get());
    // Centre of mass 0.2 below the box centre, as for our car.
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)), &chassisShape);
    btVector3 inertia;
    compound.calculateLocalInertia(kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &compound, inertia);
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)));
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get());
    // The raycast vehicle's spring and damper are per unit of chassis mass.
    tuning.m_suspensionStiffness = kSpring / kMass * 4;
    tuning.m_suspensionDamping = kDamper / kMass * 4;
    tuning.m_suspensionCompression = kDamper / kMass * 4;
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    tuning.m_frictionSlip = 1.0f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addVehicle(vehicle.get());
    for (int i = 0; i < 4; ++i) {
      btVector3 mount(kMounts[i].x, kMounts[i].y + 0.2f, kMounts[i].z);  // in the mass frame
      vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning, i < 2);
    }
    for (int i = 0; i < 2; ++i) vehicle->setSteeringValue(btRadians(kSteer), i);
  }
  void Step() {
    float force = speed() < kCruise ? kTorque / kRadius : 0.0f;
    for (int i = 2; i < 4; ++i) vehicle->applyEngineForce(force, i);
    world.stepSimulation(kStep, substeps, kStep / float(substeps));
  }
  float speed() const { return float(chassis->getLinearVelocity().length()); }
};

double Ratio(int substeps, int steps, int rounds, bool print) {
  OurCar ours(substeps);
  BulletCar theirs(substeps);
  double a = BestMicrosPerStep([&] { ours.Step(); }, steps, rounds);
  double b = BestMicrosPerStep([&] { theirs.Step(); }, steps, rounds);
  if (print) {
    std::printf("sub-steps %2d: our wheels %.2f us/step (speed %.1f), raycast vehicle %.2f us/step (speed %.1f)\n",
                substeps, a, ours.speed(), b, theirs.speed());
  }
  return a / b;
}

}  // namespace

int main() {
  plat::Log::SetEcho(false);
  const int steps = 3000, rounds = 5;
  double r1 = Ratio(1, steps, rounds, true);
  double r8 = Ratio(8, steps, rounds, true);
  double r13 = Ratio(13, steps, rounds, true);
  std::printf("wheel step / raycast vehicle step: %.3f\n", r1);
  std::printf("at 8 sub-steps: %.3f; at 13 sub-steps: %.3f\n", r8, r13);
  return 0;
}
