// A headless autoplay of the heaviest shipped level, and of the level with one obstacle of
// every kind, in-process, on one core: how many game seconds pass per wall second, and the 99th
// percentile of one frame's logic and physics.
//
//   simulated/real: X     (game seconds per wall second, the heaviest shipped level)
//   frame p99 us: Y       (microseconds)
//   every obstacle simulated/real: X
//   every obstacle frame p99 us: Y
//
// "Heaviest" is the level template with the most scene data. A level is played by the autoplay
// bot from a fresh record until its ending has been reported, as `plimtor --headless --autoplay
// --levels 1` would, with the level type and level preset in the record. The every-obstacle
// level (levels/Every_Obstacle, written by scripts/make_levels.py) is played in the first level's
// place, from a content folder that is the game's own but for that one file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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
  std::string contentDir;  // empty: the game's own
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

// The game's content with the first car's first level replaced by the every-obstacle level.
std::string EveryObstacleContent(const fs::path& contentDir, const fs::path& into) {
  fs::remove_all(into);
  fs::create_directories(into / "levels");
  for (const auto& entry : fs::directory_iterator(contentDir)) {
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), into / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(contentDir / "levels")) {
    if (entry.path().filename() != "Car_00_Level_0.json") fs::create_symlink(entry.path(), into / "levels" / entry.path().filename());
  }
  fs::create_symlink(contentDir / "levels" / "Every_Obstacle.json", into / "levels" / "Car_00_Level_0.json");
  return into.string();
}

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
  options.contentDir = level.contentDir;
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

// The game keeps its scene, physics world and clocks for the whole process, so every level is
// played in a child process of its own; the child sends back its figures.
struct Figures {
  double gameSeconds = 0, wallSeconds = 0, p99 = 0, frames = 0;
};

Figures PlayInChild(const HeaviestLevel& level) {
  int pipeEnds[2];
  Figures figures;
  if (pipe(pipeEnds) != 0) return figures;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const SimResult result = PlayLevel(level);
    const Figures mine{result.gameSeconds, result.wallSeconds, Percentile(result.frameMicros, 0.99),
                       double(result.frameMicros.size())};
    const ssize_t written = write(pipeEnds[1], &mine, sizeof mine);
    _exit(written == ssize_t(sizeof mine) ? 0 : 1);
  }
  close(pipeEnds[1]);
  if (child > 0 && read(pipeEnds[0], &figures, sizeof figures) != ssize_t(sizeof figures)) figures = Figures{};
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return figures;
}

Figures g_last, g_everyObstacle;

double SimPerReal(const Figures& f) { return f.gameSeconds / std::max(f.wallSeconds, 1e-9); }

void Report(benchmark::State& state, const Figures& figures) {
  state.counters["sim_per_real"] = SimPerReal(figures);
  state.counters["frame_p99_us"] = figures.p99;
  state.counters["frames"] = figures.frames;
}

void BM_HeadlessLevel(benchmark::State& state) {
  const HeaviestLevel level = FindHeaviestLevel(fs::path(PLIMTOR_SOURCE_DIR) / "content");
  state.SetLabel(level.path);
  for (auto _ : state) g_last = PlayInChild(level);
  Report(state, g_last);
}
BENCHMARK(BM_HeadlessLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EveryObstacleLevel(benchmark::State& state) {
  const fs::path content = fs::temp_directory_path() / "plimtor-bench-sim-content";
  HeaviestLevel level{"levels/Every_Obstacle", 0, 0,
                      EveryObstacleContent(fs::path(PLIMTOR_SOURCE_DIR) / "content", content)};
  state.SetLabel(level.path);
  for (auto _ : state) g_everyObstacle = PlayInChild(level);
  Report(state, g_everyObstacle);
  fs::remove_all(content);
}
BENCHMARK(BM_EveryObstacleLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("simulated/real: %.1f\n", SimPerReal(g_last));
  std::printf("frame p99 us: %.0f\n", g_last.p99);
  std::printf("every obstacle simulated/real: %.1f\n", SimPerReal(g_everyObstacle));
  std::printf("every obstacle frame p99 us: %.0f\n", g_everyObstacle.p99);
  return 0;
}
