#pragma once
// The frame loop. One frame:
//   input -> physics steps (component physics steps, then the world step and its contact and
//   trigger calls, from an accumulator of scaled frame time) -> updates -> timed sequences ->
//   tweens -> after-updates -> render -> end-of-frame waits -> deferred destruction.
// Subsystems outside core (input, physics, tweens, renderer) plug in as EngineSystems.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/scene.h"

namespace plat {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  // After the components' physics steps: step the world and deliver its events.
  virtual void PhysicsStep(float stepSeconds) {}
  // After the updates and the timed sequences (the tweening service runs here).
  virtual void AfterTimedSequences(float dt, float unscaledDt) {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

// Adapts a lambda to one phase; handy for small hooks.
class LambdaSystem : public EngineSystem {
 public:
  std::function<void()> beginFrame, render, endFrame;
  std::function<void(float)> physicsStep;
  std::function<void(float, float)> afterTimedSequences;
  void BeginFrame() override { if (beginFrame) beginFrame(); }
  void PhysicsStep(float s) override { if (physicsStep) physicsStep(s); }
  void AfterTimedSequences(float dt, float u) override { if (afterTimedSequences) afterTimedSequences(dt, u); }
  void Render() override { if (render) render(); }
  void EndFrame() override { if (endFrame) endFrame(); }
};

// Wall-clock milliseconds the last frame spent in each phase, for the window's frame log and for
// finding which phase makes a long frame.
struct FramePhaseTimes {
  enum Phase { kBegin, kStarts, kPhysics, kUpdates, kSequences, kAfterSequences, kLateUpdates, kRender, kEnd, kCount };
  static const char* Name(int phase);
  double ms[kCount] = {};
};

class Engine {
 public:
  Engine();
  ~Engine();
  static Engine* Current();

  Scene& scene() { return *scene_; }
  // Systems run in ascending order within each phase; the engine does not own them.
  void AddSystem(EngineSystem* system, int order = 0);
  void RemoveSystem(EngineSystem* system);

  // Runs one frame with this much unscaled time passed (fixed in headless runs).
  void Frame(float unscaledDeltaSeconds);

  void RequestQuit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  // Whole physics steps pending in the accumulator, for interpolation.
  double physicsAccumulator() const { return accumulator_; }
  const FramePhaseTimes& phaseTimes() const { return phases_; }

 private:
  struct Entry {
    EngineSystem* system;
    int order;
  };
  std::unique_ptr<Scene> scene_;
  std::vector<Entry> systems_;
  double accumulator_ = 0;
  FramePhaseTimes phases_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace plat
