// One frame of the engine loop with 1,000 live components that update every frame and step
// physics, with a few timed sequences running.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace {
using namespace plat;

class Spinner : public Component {
  PLAT_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override {
    angle += 90.0f * Time::deltaTime();
    transform().SetLocalEulerAngles({0, angle, 0});
  }
  void FixedUpdate() override { velocity += 0.1f * Time::deltaTime(); }
  float velocity = 0;
};

// Never finishes by itself. It holds a reference to the counter, so that integer must outlive
// every resume.
Coroutine Ticker(int& ticks) {
  for (;;) {
    co_await WaitForSeconds(0.05f);
    ++ticks;
  }
}

void BM_FrameWith1000Components(benchmark::State& state) {
  Time::Reset();
  Engine engine;
  int ticks = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject* parent = engine.scene().CreateObject("Group" + std::to_string(i / 10));
    GameObject* o = engine.scene().CreateObject("Spinner" + std::to_string(i), parent);
    auto* s = o->AddComponent<Spinner>();
    // Indices 0, 100 and so on up to 900 match, giving ten sequences that share one counter. At
    // 1/120 s a frame, each 0.05 s wait spans about six frames.
    if (i % 100 == 0) s->StartCoroutine(Ticker(ticks));
  }
  // One frame runs before timing starts, so that work done only on the first frame stays out of
  // the result.
  engine.Frame(1.0f / 120);
  for (auto _ : state) engine.Frame(1.0f / 120);
  state.counters["components"] = double(engine.scene().liveComponentCount());
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWith1000Components)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
