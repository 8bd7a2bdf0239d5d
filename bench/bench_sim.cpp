// A headless autoplay of the heaviest shipped level, in-process, on one core: how many game
// seconds pass per wall second, and the 99th percentile of one frame's logic and physics.
//
//   simulated/real: X     (game seconds per wall second)
//   frame p99 us: Y       (microseconds)
//
// "Heaviest" is the level template with the most scene data. The level is played by the
// autoplay bot from a fresh record until its ending has been reported, as `plimtor --headless
// --autoplay --levels 1` would, with the level type and level preset in the record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/core/time.h"
#include "platform/services/automation.h"
#include "platform/services/prefs_store.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct HeaviestLevel {
  std::string path;  // resource path, "levels/Car_21_Level_2"
  int type = 0;      // its car (level type)
  int index = 0;     // its place in that car's list
};

HeaviestLevel FindHeaviestLevel(const fs::path& contentDir) {
  HeaviestLevel best;
  uintmax_t bestSize = 0;
  for (const auto& entry : fs::directory_iterator(contentDir / "levels")) {
    const std::string stem = entry.path().stem().string();
    int type = 0, index = 0;
    if (std::sscanf(stem.c_str(), "Car_%d_Level_%d", &type, &index) != 2) continue;
    if (entry.file_size() > bestSize) {
      bestSize = entry.file_size();
      best = {"levels/" + stem, type, index};
    }
  }
  return best;
}

struct SimResult {
  double gameSeconds = 0;
  double wallSeconds = 0;
  std::vector<double> frameMicros;
};

SimResult PlayLevel(const HeaviestLevel& level) {
  const fs::path data = fs::temp_directory_path() / "plimtor-bench-sim";
  fs::remove_all(data);
  fs::create_directories(data);
  {
    // A fresh record that plays this level next.
    auto& prefs = plat::PrefStore::Instance();
    prefs.Open((data / "prefs.db").string());
    prefs.SetInt("CurrentlevelType", level.type);
    prefs.SetInt("LevelTeypeNumber_" + std::to_string(level.type), level.index);
    prefs.Close();
  }

  SimResult result;
  result.frameMicros.reserve(1 << 16);
  const auto bot = plat::Automation::autoplay();
  Clock::time_point frameStart = Clock::now();
  // The autoplay hook runs after every frame: the time between two calls is one frame.
  plat::Automation::SetAutoplay([&](int levels) {
    Clock::time_point now = Clock::now();
    result.frameMicros.push_back(std::chrono::duration<double, std::micro>(now - frameStart).count());
    bool more = bot ? bot(levels) : false;
    frameStart = Clock::now();
    return more;
  });

  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.levels = 1;
  options.dataDir = data.string();
  options.seed = 1;
  options.maxSeconds = 600;
  Clock::time_point start = Clock::now();
  frameStart = start;
  app::Run(options);
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.gameSeconds = plat::Time::timeAsDouble();
  plat::Automation::SetAutoplay(bot);
  fs::remove_all(data);
  return result;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
  return values[i];
}

SimResult g_last;

void BM_HeadlessLevel(benchmark::State& state) {
  const HeaviestLevel level = FindHeaviestLevel(fs::path(PLIMTOR_SOURCE_DIR) / "content");
  state.SetLabel(level.path);
  for (auto _ : state) g_last = PlayLevel(level);
  state.counters["sim_per_real"] = g_last.gameSeconds / std::max(g_last.wallSeconds, 1e-9);
  state.counters["frame_p99_us"] = Percentile(g_last.frameMicros, 0.99);
  state.counters["frames"] = double(g_last.frameMicros.size());
}
BENCHMARK(BM_HeadlessLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("simulated/real: %.1f\n", g_last.gameSeconds / std::max(g_last.wallSeconds, 1e-9));
  std::printf("frame p99 us: %.0f\n", Percentile(g_last.frameMicros, 0.99));
  return 0;
}
