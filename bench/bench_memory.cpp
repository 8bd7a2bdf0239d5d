// Memory over long play: the autoplay bot plays N headless levels in this process, as
// `plimtor --headless --autoplay --levels N` would, and at checkpoints one line shows what the
// process holds:
//
//   level L: live heap X MB, held free F MB, rss R MB (anonymous A, files F), objects O, components C,
//            bodies B, tweens T (pool P)
//
// "live heap" is what the game has allocated and not freed, "held free" what the allocator keeps
// after it was freed; RSS alone cannot tell a leak from an allocator that keeps freed pages. The
// last lines compare the first checkpoint after the warm-up with the last one:
//
//   live heap growth: G KB a level (from level W to L)
//   rss growth: G KB a level (anonymous A), drift D %
//
//   bench_memory [--levels N] [--every K] [--warm-up W] [--keep-free] [--roots]
//
// Defaults: 300 levels, a line every 50, warm-up 50. The game gives the allocator's free pages
// back after each level's teardown; the last line says how often and what it cost:
//
//   returning free memory: N times, mean X us, longest Y us
//
// --keep-free switches that off, to compare. --roots adds, at each
// checkpoint, the scene's root objects with the most objects under them (what a growing object
// count is made of).
//
// One level's own objects come and go with it, so single checkpoints scatter by the level being
// played; the growth figures are least-squares slopes over every level ending after the warm-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay_bot.h"
#include "app/options.h"
#include "platform/core/heap.h"
#include "platform/core/memory_return.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/services/automation.h"
#include "platform/tween/tween_manager.h"

#include <btBulletDynamicsCommon.h>

namespace {
namespace fs = std::filesystem;

struct Settings {
  int levels = 300;
  int every = 50;
  int warmUp = 50;
  bool keepFree = false;
  bool roots = false;
};

struct Checkpoint {
  int level = 0;
  plat::HeapFigures heap;
  plat::ResidentFigures rss;
};

double Mb(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

using CountsByName = std::map<std::string, std::pair<size_t, size_t>>;  // objects of that name, objects under them

void PrintBiggest(const CountsByName& byName, const char* indent, size_t most) {
  std::vector<std::pair<std::string, std::pair<size_t, size_t>>> sorted(byName.begin(), byName.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
  for (size_t i = 0; i < sorted.size() && i < most; ++i)
    std::printf("%s%s: %zu of them, %zu objects\n", indent, sorted[i].first.c_str(), sorted[i].second.first,
                sorted[i].second.second);
}

template <class Objects>
CountsByName CountByName(const Objects& objects) {
  CountsByName byName;
  for (const plat::GameObject* object : objects) {
    auto& entry = byName[object->name()];
    entry.first += 1;
    entry.second += object->TreeSize();
  }
  return byName;
}

// The roots with the most objects under them, and the biggest children of the roots that stay.
void PrintBiggestRoots(const plat::Scene& scene) {
  PrintBiggest(CountByName(scene.roots()), "  root ", 10);
  for (const char* kept : {"Canvas", "M_WheelOfFortune"}) {
    for (const plat::GameObject* root : scene.roots()) {
      if (root->name() != kept) continue;
      std::printf("  under %s:\n", kept);
      PrintBiggest(CountByName(root->children()), "    ", 6);
    }
  }
}

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = double(x.size());
  if (x.size() < 2) return 0;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
  }
  const double d = n * sxx - sx * sx;
  return d != 0 ? (n * sxy - sx * sy) / d : 0;
}

struct Series {
  std::vector<double> level, heap, rss, anonymous, objects;
  void Add(int l, const plat::HeapFigures& h, const plat::ResidentFigures& r, size_t o) {
    level.push_back(l);
    heap.push_back(double(h.inUse));
    rss.push_back(double(r.total));
    anonymous.push_back(double(r.anonymous));
    objects.push_back(double(o));
  }
};

Checkpoint Sample(int level, bool roots) {
  Checkpoint c{level, plat::ReadHeap(), plat::ReadResident()};
  const plat::Scene* scene = plat::Scene::Current();
  const plat::PhysicsWorld* physics = plat::PhysicsWorld::Instance();
  const plat::TweenManager& tweens = plat::TweenManager::Instance();
  std::printf(
      "level %d: live heap %.2f MB, held free %.2f MB, rss %.2f MB (anonymous %.2f, files %.2f), objects %zu, "
      "components %zu, bodies %d, tweens %d (pool %d)\n",
      level, Mb(c.heap.inUse), Mb(c.heap.heldFree), Mb(c.rss.total), Mb(c.rss.anonymous), Mb(c.rss.fileBacked), scene ? scene->objectCount() : 0,
      scene ? scene->liveComponentCount() : 0,
      physics && physics->dynamicsWorld() ? physics->dynamicsWorld()->getNumCollisionObjects() : 0,
      tweens.ActiveCount(), tweens.PoolSize());
  if (roots && scene) PrintBiggestRoots(*scene);
  std::fflush(stdout);
  return c;
}

Settings Parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--levels") && hasValue) s.levels = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--every") && hasValue) s.every = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--warm-up") && hasValue) s.warmUp = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--keep-free")) s.keepFree = true;
    else if (!std::strcmp(argv[i], "--roots")) s.roots = true;
  }
  if (s.levels < 1) s.levels = 1;
  if (s.every < 1) s.every = 1;
  if (s.warmUp < 0 || s.warmUp >= s.levels) s.warmUp = 0;
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  const Settings settings = Parse(argc, argv);
  const fs::path data = fs::temp_directory_path() / ("plimtor-bench-memory-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);

  Checkpoint first, last;
  bool haveFirst = false;
  Series series;
  plat::MemoryReturnSystem::Stats returns;
  AutoplayBot bot;
  bot.print = [&](const std::string& line) {
    if (line.rfind("level ", 0) != 0) {
      std::printf("%s\n", line.c_str());
      return;
    }
    const int played = bot.endings() + 1;  // the bot counts the ending after its line
    plat::MemoryReturnSystem* memoryReturn = plat::MemoryReturnSystem::Current();
    if (memoryReturn) {
      memoryReturn->enabled = !settings.keepFree;
      returns = memoryReturn->stats();
    }
    if (played > settings.warmUp) {
      const plat::Scene* scene = plat::Scene::Current();
      series.Add(played, plat::ReadHeap(), plat::ReadResident(), scene ? scene->objectCount() : 0);
    }
    if (played % settings.every != 0 && played != settings.warmUp && played != settings.levels) return;
    last = Sample(played, settings.roots);
    if (!haveFirst && played >= settings.warmUp) {
      first = last;
      haveFirst = true;
    }
  };
  plat::Automation::SetAutoplay([&](int levels) { return bot.Step(levels); });

  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.levels = settings.levels;
  options.dataDir = data.string();
  options.seed = 1;
  const int code = app::Run(options);
  fs::remove_all(data);

  if (series.level.size() >= 2) {
    const double heapKb = Slope(series.level, series.heap) / 1024.0;
    const double rssKb = Slope(series.level, series.rss) / 1024.0;
    std::printf("live heap growth: %.3f KB a level (from level %d to %d)\n", heapKb, settings.warmUp, last.level);
    const double firstRss = double(first.rss.total), lastRss = double(last.rss.total);
    std::printf("rss growth: %.3f KB a level (anonymous %.3f), drift %.2f %% (checkpoints at level %d and %d)\n",
                rssKb, Slope(series.level, series.anonymous) / 1024.0,
                firstRss > 0 ? (lastRss - firstRss) / firstRss * 100.0 : 0.0, first.level, last.level);
    std::printf("scene object growth: %.3f a level\n", Slope(series.level, series.objects));
  }
  std::printf("returning free memory: %d times, mean %.0f us, longest %.0f us\n", returns.returns,
              returns.returns ? returns.totalMicros / returns.returns : 0.0, returns.longestMicros);
  return code;
}
