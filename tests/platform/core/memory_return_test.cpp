// Free memory goes back to the system once after a level-sized teardown, never in frames that
// destroy a few objects as play does.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/memory_return.h"
#include "platform/core/time.h"

namespace plat {
namespace {

GameObject* Level(Scene& scene, int objects) {
  GameObject* root = scene.CreateObject("Level");
  for (int i = 1; i < objects; ++i) scene.CreateObject("Piece", root);
  return root;
}

TEST(MemoryReturn, OnceAfterALevelIsTornDownAndNotDuringPlay) {
  Time::Reset();
  Engine engine;
  int returns = 0;
  MemoryReturnSystem system(engine.scene(), [&] { ++returns; });
  engine.AddSystem(&system);
  Scene& scene = engine.scene();

  GameObject* level = Level(scene, 300);
  engine.Frame(0.01f);
  // Play: sparks and words come and go, a few a frame, many over time.
  for (int frame = 0; frame < 100; ++frame) {
    scene.Destroy(scene.CreateObject("Spark"));
    scene.Destroy(scene.CreateObject("Word"));
    engine.Frame(0.01f);
  }
  EXPECT_EQ(returns, 0);

  scene.Destroy(level);
  Level(scene, 300);  // the next level is built before the old one is gone
  engine.Frame(0.01f);
  EXPECT_EQ(returns, 0) << "the old level is freed only at the end of this frame";
  engine.Frame(0.01f);
  EXPECT_EQ(returns, 1);
  for (int frame = 0; frame < 10; ++frame) engine.Frame(0.01f);
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(system.stats().returns, 1);

  system.enabled = false;
  scene.Destroy(Level(scene, 300));
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_EQ(returns, 1);
  engine.RemoveSystem(&system);
}

}  // namespace
}  // namespace plat
