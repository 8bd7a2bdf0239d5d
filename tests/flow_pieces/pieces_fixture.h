/*
 * Resets the state that outlives a test (clock, log, layer names, level registry) and gives the
 * test class an engine with a physics world. Tests build content through Load, which returns null
 * when no template is found, advance the engine with Frames, and then compare Complaints with an
 * empty string or search it.
 */
#pragma once
// A fresh engine, physics world and level registry per test; templates from the game's content.
#include <gtest/gtest.h>

#include <string>

#include "flow/pieces/level_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween_manager.h"

class PiecesTest : public ::testing::Test {
 protected:
  PiecesTest() {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    plat::Layers::ResetNames();
    LevelRegistry::I().Reset();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
  }
  // This body runs before the members are destroyed, so the registry is reset while the engine
  // still exists.
  ~PiecesTest() override { LevelRegistry::I().Reset(); }

  plat::GameObject* Load(const std::string& path, plat::GameObject* parent = nullptr) {
    plat::TemplatePtr t = plat::Resources::Load(path);
    return t ? plat::Resources::Instantiate(*t, parent) : nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(plat::Time::fixedDeltaTime());
  }

  // Warnings and errors logged since the test began, one per line.
  static std::string Complaints() {
    std::string out;
    for (const plat::LogEntry& e : plat::Log::Entries()) {
      if (e.level != plat::LogLevel::Info) out += e.message + "\n";
    }
    return out;
  }

  // Must stay above world, which is constructed from it and destroyed before it.
  plat::Engine engine;
  plat::PhysicsWorld world{engine};
};
