/*
 * Builds a car from scene objects on top of PhysicsTest and gives derived tests short calls to
 * drive it and read its state. BuildCar has to run first: road, car, body and wheels are null
 * until then, and the helpers use them directly.
 */
#pragma once
// A 1,200 kg four-wheeled test car on a flat road.
#include "physics_fixture.h"

namespace plat::testing {

class CarTest : public PhysicsTest {
 protected:
  static constexpr float kMass = 1200;
  static constexpr float kRadius = 0.35f;

  void BuildCar(Vec3 position = {0, 1.0f, 0}) {
    road = Ground(0, {400, 1, 4000});
    road->SetLayer(Layers::NameToLayer("Road"));
    car = engine.scene().CreateObject("Car");
    car->SetLayer(Layers::NameToLayer("Vehicle"));
    car->transform().SetPosition(position);
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
    body = car->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetCenterOfMass({0, -0.2f, 0});
    // The order is a contract: indices 0 and 1 are the front pair (positive z) that Steer turns, 2
    // and 3 the rear pair that Motor drives by default.
    const Vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = engine.scene().CreateObject(names[i], car);
      w->SetLayer(Layers::NameToLayer("Wheel"));
      w->transform().SetLocalPosition(mounts[i]);
      wheels[i] = w->AddComponent<WheelCollider>();
      wheels[i]->radius = kRadius;
      wheels[i]->suspensionDistance = 0.3f;
    }
    wheels[0]->ConfigureVehicleSubsteps(40, 13, 8);
  }

  Vec3 forwardVelocity() const { return body->velocity(); }
  float speed() const { return glm::dot(body->velocity(), car->transform().forward()); }
  // With rearOnly the front wheels are not touched, so torque given to them by an earlier call
  // stays set.
  void Motor(float torque, bool rearOnly = true) {
    for (int i = rearOnly ? 2 : 0; i < 4; ++i) wheels[i]->SetMotorTorque(torque);
  }
  void Brake(float torque) {
    for (WheelCollider* w : wheels) w->SetBrakeTorque(torque);
  }
  void Steer(float degrees) {
    wheels[0]->SetSteerAngle(degrees);
    wheels[1]->SetSteerAngle(degrees);
  }
  int Grounded() const {
    int n = 0;
    for (WheelCollider* w : wheels) n += w->isGrounded();
    return n;
  }
  // An up.y of 0.9 allows a tilt of about 26 degrees.
  bool Upright() const { return car->transform().up().y > 0.9f; }

  GameObject* road = nullptr;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};
};

}  // namespace plat::testing
