/*
 * Drives a frame by advancing the clocks and then calling the scene, the systems and the scheduler
 * in a fixed order, with the time of each phase recorded. Systems are held as plain pointers, so
 * one must be removed before it is destroyed if frames are still to run. The latest engine
 * constructed is the one Current returns.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/coroutine.h"
#include "platform/core/time.h"

namespace plat {
namespace {
Engine* g_engine = nullptr;
// Slack for the physics accumulator so that 0.02 s made of frame times still counts as a step.
constexpr double kAccumulatorSlack = 1e-9;
}  // namespace

const char* FramePhaseTimes::Name(int phase) {
  // The order must match the Phase enum, whose values index this table.
  static constexpr const char* kNames[kCount] = {"begin", "starts", "physics", "updates", "sequences",
                                                 "tweens", "late", "render", "end"};
  return phase >= 0 && phase < kCount ? kNames[phase] : "";
}

namespace {
// Stamps the end of each phase into a FramePhaseTimes.
class PhaseClock {
 public:
  explicit PhaseClock(FramePhaseTimes& out) : out_(out), last_(std::chrono::steady_clock::now()) {}
  void Done(FramePhaseTimes::Phase phase) {
    const auto now = std::chrono::steady_clock::now();
    // Adds instead of assigning because the starts phase is stamped twice per frame, before and
    // after physics.
    out_.ms[phase] += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }

 private:
  FramePhaseTimes& out_;
  std::chrono::steady_clock::time_point last_;
};
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>()) {
  Scene::SetCurrent(scene_.get());
  g_engine = this;
}

Engine::~Engine() {
  // Coroutine frames are freed while the scene still exists, as their locals may refer to its
  // objects.
  Scheduler::Instance().Clear();
  scene_.reset();
  if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::Current() { return g_engine; }

void Engine::AddSystem(EngineSystem* system, int order) {
  systems_.push_back({system, order});
  // Systems with equal order keep the sequence in which they were added.
  std::stable_sort(systems_.begin(), systems_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase_if(systems_, [system](const Entry& e) { return e.system == system; });
}

void Engine::RequestQuit(int code) {
  quitRequested_ = true;
  exitCode_ = code;
}

void Engine::Frame(float unscaledDt) {
  TimeState& t = Time::State();
  t.frameStartedAt = Time::SteadySeconds();
  Scene::SetCurrent(scene_.get());
  t.frameCount++;
  t.unscaledDeltaTime = unscaledDt;
  t.unscaledTime += unscaledDt;
  // The cap bounds how many physics steps a long frame can trigger. Scaled time then advances by
  // the capped amount, while unscaled time keeps the full one.
  t.deltaTime = std::min(unscaledDt * t.timeScale, t.maximumDeltaTime);
  t.frameDeltaTime = t.deltaTime;
  t.time += t.deltaTime;

  phases_ = {};
  PhaseClock clock(phases_);
  for (auto& e : systems_) e.system->BeginFrame();
  clock.Done(FramePhaseTimes::kBegin);
  scene_->RunStarts();
  clock.Done(FramePhaseTimes::kStarts);

  accumulator_ += t.deltaTime;
  // With a step of 0.02 and an empty accumulator, a frame of 0.05 runs two steps and leaves 0.01;
  // another 0.05 then makes 0.06 and runs three.
  while (accumulator_ + kAccumulatorSlack >= t.fixedDeltaTime) {
    accumulator_ -= t.fixedDeltaTime;
    t.inFixedStep = true;
    scene_->RunFixedUpdates();
    for (auto& e : systems_) e.system->PhysicsStep(t.fixedDeltaTime);
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = false;
  }
  // The slack can admit a step slightly early and leave a tiny negative remainder, which is
  // dropped.
  if (accumulator_ < 0) accumulator_ = 0;
  clock.Done(FramePhaseTimes::kPhysics);

  // Run again so that starts queued during the physics steps happen before the updates.
  scene_->RunStarts();
  clock.Done(FramePhaseTimes::kStarts);
  scene_->RunUpdates();
  clock.Done(FramePhaseTimes::kUpdates);
  Scheduler::Instance().ResumeAfterUpdates();
  clock.Done(FramePhaseTimes::kSequences);
  for (auto& e : systems_) e.system->AfterTimedSequences(t.deltaTime, t.unscaledDeltaTime);
  clock.Done(FramePhaseTimes::kAfterSequences);
  scene_->RunLateUpdates();
  clock.Done(FramePhaseTimes::kLateUpdates);
  for (auto& e : systems_) e.system->Render();
  clock.Done(FramePhaseTimes::kRender);
  Scheduler::Instance().ResumeEndOfFrame();
  for (auto& e : systems_) e.system->EndFrame();
  scene_->FlushDestroyed();
  clock.Done(FramePhaseTimes::kEnd);
}

}  // namespace plat
