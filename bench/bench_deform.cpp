// Cost of one collision event on a car body of about 10,000 vertices: two contacts dent the body
// panel, then the mesh takes the new vertices, its normals and bounds are recomputed and the
// body's mesh collider is rebuilt from the dented shape. Prints `collision event us: N` (the
// median over many events, each on a fresh spot so the dent keeps moving vertices).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "damage/vehicle_damage_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"

namespace {
using namespace plat;
using Clock = std::chrono::steady_clock;

constexpr int kEvents = 400;

struct Car {
  Engine engine;
  PhysicsWorld world{nullptr};
  GameObject* root = nullptr;
  VehicleDamageController* damage = nullptr;
  MeshFilter* filter = nullptr;

  Car() {
    root = engine.scene().CreateObject("Car");
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1250);
    GameObject* panel = engine.scene().CreateObject("Lower", root);
    panel->transform().SetLocalPosition({0, 0.6f, 0});
    filter = panel->AddComponent<MeshFilter>();
    filter->SetSharedMesh(meshgen::BodyPanel({1.85f, 0.62f, 4.3f}, 0.05f));
    auto* collider = panel->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    collider->SetMesh({filter->sharedMesh()->vertices(), filter->sharedMesh()->triangles()});
    damage = root->AddComponent<VehicleDamageController>();
    damage->DamageDistanceCurve = math::Curve({{0, 1}, {0.6f, 0.5f}, {1, 0}});
    world.Flush();
    damage->Gather();
  }
};
}  // namespace

int main() {
  Log::SetEcho(false);
  Car car;
  std::printf("body vertices: %d\n", car.filter->mesh()->vertexCount());
  std::vector<ContactPoint> contacts(2);
  Collision hit;
  hit.contactList = &contacts;
  std::vector<double> micros;
  micros.reserve(kEvents);
  for (int i = 0; i < kEvents; ++i) {
    // Walk the contacts along the side of the body: each event dents fresh metal.
    const float z = -2.0f + 4.0f * float(i % 40) / 40.0f;
    contacts[0] = {{0.93f, 0.6f, z}, {-1, 0, 0}, 0, nullptr, nullptr};
    contacts[1] = {{0.93f, 0.7f, z + 0.15f}, {-1, 0, 0}, 0, nullptr, nullptr};
    hit.impulse = Vec3(-9000, 0, 0);
    hit.relativeVelocity = Vec3(-6, 0, 0);
    Time::State().time += 0.2;
    const auto t0 = Clock::now();
    car.damage->HandleCollision(hit);
    car.world.Flush();  // the collider takes the dented shape
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("vertices moved: %d, deepest dent: %.3f\n", car.damage->VerticesMoved(), car.damage->DeepestDent());
  std::printf("collision event us: %.0f\n", micros[micros.size() / 2]);
  std::printf("collision event p95 us: %.0f\n", micros[micros.size() * 95 / 100]);
  return 0;
}
