/*
 * Builds small scenes of ground, boxes and balls in an engine owned by the test, and advances them
 * by whole engine frames so that game objects and physics run together. The clock, log and layer
 * names are reached through static calls, so they are reset for each test.
 */
#pragma once
// A fresh engine and physics world per test, with helpers to build simple scenes.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace plat::testing {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    Time::Reset();
    Log::ClearEntries();
    Layers::ResetNames();
  }

  // y is the height of the top face: with the defaults the centre goes to -0.5. No Rigidbody is
  // added, so the ground is static.
  GameObject* Ground(float y = 0, Vec3 size = {200, 1, 200}) {
    GameObject* g = engine.scene().CreateObject("Ground");
    g->transform().SetPosition({0, y - size.y * 0.5f, 0});
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }

  GameObject* Box(const char* name, Vec3 pos, float mass = 1, Vec3 size = {1, 1, 1}) {
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }

  GameObject* Ball(const char* name, Vec3 pos, float mass = 1, float radius = 0.5f) {
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }

  // Physics steps of the default length (0.02 s), one per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(Time::fixedDeltaTime());
  }

  bool LogHas(const std::string& text) const {
    for (const LogEntry& e : Log::Entries()) {
      if (e.message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  Engine engine;
  // Must stay declared after engine: it is built from it and destroyed before it.
  PhysicsWorld world{engine};
};

}  // namespace plat::testing
