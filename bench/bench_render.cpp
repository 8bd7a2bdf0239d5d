// Frames per second of the standard scene: 300 lit, shadowed objects plus the demo shapes,
// particles and 3-D text under the levels' sky, fog and grading, with an interface of a few
// hundred quads and text glyphs on top, at 1280 x 720. The headline is full quality: shadows and
// edge smoothing. Needs a display; without DISPLAY it re-runs itself under xvfb-run when
// available. Besides frames per second it prints the CPU time of all threads per frame (the
// software rasteriser's workers included), which a busy machine moves less, and the time of each
// pass.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/demo_scene.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/window.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text_layout.h"

namespace {

double g_fps = 0;
double g_cpuMsPerFrame = 0;
int g_drawCalls = 0;

// CPU time of the whole process, every thread: the software rasteriser's workers included. On a
// shared machine this moves less with the load than the frame rate does.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct PassBreakdown {
  double shadow = 0, cameras = 0, window = 0, present = 0;
  int frames = 0;
};
PassBreakdown g_passes;

// What a busy interface hands the renderer: panels, buttons and their labels.
void FillInterface(plat::UiDrawList& list) {
  using namespace plat;
  list.Clear();
  list.screenSize = {float(Screen::width()), float(Screen::height())};
  for (int i = 0; i < 300; ++i) {
    const float x = float(i % 20) * 62.0f + 15, y = float(i / 20) * 44.0f + 20;
    list.AddQuad(UiRect{x, y, 56, 36}, UiRect{0, 0, 1, 1}, glm::vec4(0.1f, 0.1f, 0.15f, 0.55f));
  }
  FontLibrary& fonts = FontLibrary::Instance();
  if (!fonts.EnsureLoaded()) return;
  const std::u32string label = DecodeUtf8("Level 12  Coins 3400  設定");
  for (int row = 0; row < 12; ++row) {
    float pen = 20;
    const float baseline = 60.0f + row * 55.0f;
    for (char32_t c : label) {
      const GlyphInfo& g = fonts.Glyph(c, 24);
      if (g.width > 0)
        list.AddQuad(UiRect{pen + g.bearingX, baseline - g.bearingY, float(g.width), float(g.height)}, g.uv,
                     glm::vec4(1), &fonts.atlas());
      pen += g.advance;
    }
  }
}

void BM_RenderStandardScene(benchmark::State& state) {
  // Arguments: the quality level (1 draws the shadow map, 0 does not), the screen resolution in
  // percent of the window (below 100 draws offscreen and scales up, as low-memory devices do) and
  // the anti-aliasing: 0 none, 1 edge smoothing (the game's), 2 multisampling 2x.
  plat::QualitySettings::SetQualityLevel(int(state.range(0)));
  const int resolutionPercent = int(state.range(1));
  const int antiAliasing = int(state.range(2));
  plat::QualitySettings::edgeSmoothing() = antiAliasing == 1;
  plat::Window window;
  plat::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  settings.samples = antiAliasing == 2 ? 2 : 0;
  if (!window.Open(settings)) {
    state.SkipWithError("no window or OpenGL context");
    return;
  }
  {
    plat::Time::Reset();
    plat::Engine engine;
    plat::RenderSystem renderer(&window);
    plat::Screen::SetSize(window.drawableWidth() * resolutionPercent / 100,
                          window.drawableHeight() * resolutionPercent / 100);
    if (!renderer.drawing()) {
      state.SkipWithError("renderer did not start");
      return;
    }
    engine.AddSystem(&renderer, plat::RenderSystem::kSystemOrder);
    plat::DemoSceneOptions options;
    options.extraObjects = 300;
    options.atmosphere = true;
    plat::BuildDemoScene(engine.scene(), options);
    for (int i = 0; i < 30; ++i) {  // warm the caches: uploads and program warm-up happen once
      FillInterface(plat::UiDrawList::Current());
      engine.Frame(1.0f / 60);
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    int64_t frames = 0;
    for (auto _ : state) {
      FillInterface(plat::UiDrawList::Current());
      engine.Frame(1.0f / 60);
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = frames > 0 ? (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(frames) : 0;
    const bool headline = state.range(0) == 1 && resolutionPercent == 100 && antiAliasing == 1;
    if (headline) {
      g_fps = seconds > 0 ? double(frames) / seconds : 0;
      g_cpuMsPerFrame = cpuMs;
      g_drawCalls = renderer.stats().drawCalls;
      // Where the time goes: a few more frames, waiting for the rasteriser after every pass.
      renderer.SetPassTiming(true);
      renderer.presentAfterRender = false;
      g_passes = {};
      for (int i = 0; i < 30; ++i) {
        FillInterface(plat::UiDrawList::Current());
        engine.Frame(1.0f / 60);
        const auto presentStart = std::chrono::steady_clock::now();
        window.Present();
        glFinish();
        const plat::RenderStats& s = renderer.stats();
        g_passes.shadow += s.shadowMs;
        g_passes.cameras += s.camerasMs;
        g_passes.window += s.windowMs;
        g_passes.present +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - presentStart).count();
        ++g_passes.frames;
      }
      renderer.SetPassTiming(false);
    }
    state.counters["cpu_ms"] = cpuMs;
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["shadow_casters"] = renderer.stats().shadowCasters;
    renderer.Shutdown();
    plat::Screen::SetSize(window.drawableWidth(), window.drawableHeight());
  }
  window.Close();
  plat::QualitySettings::edgeSmoothing() = true;
}
BENCHMARK(BM_RenderStandardScene)
    ->ArgNames({"quality", "resolution", "aa"})
    ->Args({1, 100, 1})
    ->Args({1, 100, 2})
    ->Args({1, 100, 0})
    ->Args({0, 100, 1})
    ->Args({0, 80, 1})
    ->Args({0, 50, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("PLIMTOR_BENCH_UNDER_XVFB")) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      std::fprintf(stderr, "bench_render: needs a display (DISPLAY is not set and xvfb-run is not installed)\n");
      return 1;
    }
    std::fprintf(stderr, "bench_render: no DISPLAY; running under xvfb-run (Mesa software rendering)\n");
    setenv("PLIMTOR_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1280x1024x24")};
    std::string self = "/proc/self/exe";
    char path[4096] = {0};
    if (readlink("/proc/self/exe", path, sizeof(path) - 1) > 0) self = path;
    args.push_back(self.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("bench_render: xvfb-run");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("frames per second: %.1f (with shadows and edge smoothing)\n", g_fps);
  std::printf("cpu ms per frame, all threads: %.1f\n", g_cpuMsPerFrame);
  std::printf("draw calls per frame: %d\n", g_drawCalls);
  if (g_passes.frames > 0) {
    const double n = g_passes.frames;
    std::printf(
        "ms per pass (waiting after each): shadow map %.2f, cameras %.2f, edge smoothing and interface %.2f, "
        "present %.2f\n",
        g_passes.shadow / n, g_passes.cameras / n, g_passes.window / n, g_passes.present / n);
  }
  return 0;
}
