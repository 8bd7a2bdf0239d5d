#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/coroutine.h"
#include "platform/core/time.h"

namespace plat {
namespace {
Engine* g_engine = nullptr;
// Slack for the physics accumulator so that 0.02 s made of frame times still counts as a step.
constexpr double kAccumulatorSlack = 1e-9;
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>()) {
  Scene::SetCurrent(scene_.get());
  g_engine = this;
}

Engine::~Engine() {
  Scheduler::Instance().Clear();
  scene_.reset();
  if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::Current() { return g_engine; }

void Engine::AddSystem(EngineSystem* system, int order) {
  systems_.push_back({system, order});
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
  Scene::SetCurrent(scene_.get());
  t.frameCount++;
  t.unscaledDeltaTime = unscaledDt;
  t.unscaledTime += unscaledDt;
  t.deltaTime = std::min(unscaledDt * t.timeScale, t.maximumDeltaTime);
  t.frameDeltaTime = t.deltaTime;
  t.time += t.deltaTime;

  for (auto& e : systems_) e.system->BeginFrame();
  scene_->RunStarts();

  accumulator_ += t.deltaTime;
  while (accumulator_ + kAccumulatorSlack >= t.fixedDeltaTime) {
    accumulator_ -= t.fixedDeltaTime;
    t.inFixedStep = true;
    scene_->RunFixedUpdates();
    for (auto& e : systems_) e.system->PhysicsStep(t.fixedDeltaTime);
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = false;
  }
  if (accumulator_ < 0) accumulator_ = 0;

  scene_->RunStarts();
  scene_->RunUpdates();
  Scheduler::Instance().ResumeAfterUpdates();
  for (auto& e : systems_) e.system->AfterTimedSequences(t.deltaTime, t.unscaledDeltaTime);
  scene_->RunLateUpdates();
  for (auto& e : systems_) e.system->Render();
  Scheduler::Instance().ResumeEndOfFrame();
  for (auto& e : systems_) e.system->EndFrame();
  scene_->FlushDestroyed();
}

}  // namespace plat
