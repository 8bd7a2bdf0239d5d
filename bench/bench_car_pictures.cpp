// Cost of picturing a car template once: the template instantiated under a switched-off holder,
// its meshes drawn on the CPU into the 320 x 200 picture, and the silhouette made from it. The
// collection and the wheel picture each car once per run, on first use.
#include <benchmark/benchmark.h>

#include <string>

#include "economy/car_pictures.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/sprite.h"

namespace {

void BM_PictureOneCar(benchmark::State& state) {
  plat::Log::SetEcho(false);
  plat::Resources::SetContentDir(std::string(PLIMTOR_SOURCE_DIR) + "/content");
  plat::Engine engine;
  const std::string car = state.range(0) == 0 ? "Car_00" : "Car_14";
  for (auto _ : state) {
    plat::SpriteLibrary::Clear();
    benchmark::DoNotOptimize(car_pictures::Picture(car));
  }
}
BENCHMARK(BM_PictureOneCar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
