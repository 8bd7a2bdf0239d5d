// Cost of one frame of the tweening service with many live tweens: 2,000 floats and Vec3s with
// endless loops (the steady state: no creation, no allocation), and a churn case where short
// tweens finish and are replaced every frame from the pool.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween/tween_manager.h"

namespace {

using plat::Ease;
using plat::LoopType;
using plat::Tween;
using plat::TweenManager;
using plat::Vec3;

void BM_UpdateLiveTweens(benchmark::State& state) {
  const int count = int(state.range(0));
  TweenManager tweens;
  std::vector<float> floats(count / 2);
  std::vector<Vec3> vectors(count - count / 2);
  for (size_t i = 0; i < floats.size(); ++i) {
    float* f = &floats[i];
    tweens.To([f] { return *f; }, [f](float v) { *f = v; }, 10.0f, 1.0f + 0.001f * float(i))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::OutQuad);
  }
  for (size_t i = 0; i < vectors.size(); ++i) {
    Vec3* v = &vectors[i];
    tweens.To([v] { return *v; }, [v](Vec3 x) { *v = x; }, Vec3(1, 2, 3), 0.5f + 0.001f * float(i))
        .SetLoops(-1, LoopType::Restart)
        .SetEase(Ease::OutBack);
  }
  for (auto _ : state) {
    tweens.Update(1.0f / 120, 1.0f / 120);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(vectors.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateLiveTweens)->Arg(2000);

void BM_UpdatePunchesAndShakes(benchmark::State& state) {
  const int count = int(state.range(0));
  TweenManager tweens;
  tweens.SetRandomSource([] { return 0.5f; });
  std::vector<Vec3> values(count);
  for (int i = 0; i < count; ++i) {
    Vec3* v = &values[i];
    if (i % 2) {
      tweens.Punch([v] { return *v; }, [v](Vec3 x) { *v = x; }, Vec3(0.1f), 0.5f, 10, 1).SetLoops(-1);
    } else {
      tweens.Shake([v] { return *v; }, [v](Vec3 x) { *v = x; }, 0.5f, Vec3(1), 25, 90, true).SetLoops(-1);
    }
  }
  for (auto _ : state) {
    tweens.Update(1.0f / 120, 1.0f / 120);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdatePunchesAndShakes)->Arg(2000);

// Every frame a tenth of the tweens end and as many new ones start, reusing pooled records.
void BM_ChurnFromPool(benchmark::State& state) {
  const int count = int(state.range(0));
  TweenManager tweens;
  std::vector<float> floats(count);
  int next = 0, finished = 0;
  auto spawn = [&] {
    float* f = &floats[next++ % count];
    // Staggered lengths so about a tenth end in each frame.
    float duration = float(1 + next % 10) / 120.0f;
    tweens.To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, duration).OnComplete([&] { ++finished; });
  };
  for (int i = 0; i < count; ++i) spawn();
  for (auto _ : state) {
    tweens.Update(1.0f / 120, 1.0f / 120);
    for (; finished > 0; --finished) spawn();
  }
  state.counters["pool"] = tweens.PoolSize();
}
BENCHMARK(BM_ChurnFromPool)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
