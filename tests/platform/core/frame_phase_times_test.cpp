#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace plat;

// Each phase's time lands in its own column, and a new frame starts from zero: a long frame's
// log line must name the phase that made it long.
TEST(FramePhaseTimes, EachPhaseIsTimedOnItsOwnEveryFrame) {
  Time::Reset();
  Engine engine;
  LambdaSystem system;
  bool slowRender = true;
  system.beginFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  system.render = [&] {
    if (slowRender) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  };
  engine.AddSystem(&system);
  engine.Frame(1.0f / 60);
  const FramePhaseTimes& t = engine.phaseTimes();
  EXPECT_GE(t.ms[FramePhaseTimes::kRender], 30);
  EXPECT_GE(t.ms[FramePhaseTimes::kBegin], 1);
  EXPECT_LT(t.ms[FramePhaseTimes::kBegin], 30);
  slowRender = false;
  engine.Frame(1.0f / 60);
  EXPECT_LT(engine.phaseTimes().ms[FramePhaseTimes::kRender], 30);
  EXPECT_STREQ(FramePhaseTimes::Name(FramePhaseTimes::kRender), "render");
}
