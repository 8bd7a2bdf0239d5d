// Frames per second of the standard scene: 300 lit, shadowed objects plus the demo shapes,
// particles and 3-D text, under an interface of a few hundred quads and text glyphs, at
// 1280 x 720. Needs a display; without DISPLAY it re-runs itself under xvfb-run when available.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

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
int g_drawCalls = 0;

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
  // Arguments: the quality level (1 draws the shadow map, 0 does not) and the screen resolution
  // in percent of the window (below 100 draws offscreen and scales up, as low-memory devices do).
  plat::QualitySettings::SetQualityLevel(int(state.range(0)));
  const int resolutionPercent = int(state.range(1));
  plat::Window window;
  plat::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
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
    plat::BuildDemoScene(engine.scene(), options);
    for (int i = 0; i < 3; ++i) {  // warm the caches: uploads happen once
      FillInterface(plat::UiDrawList::Current());
      engine.Frame(1.0f / 60);
    }
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
      FillInterface(plat::UiDrawList::Current());
      engine.Frame(1.0f / 60);
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.range(0) == 1 && resolutionPercent == 100) {
      g_fps = seconds > 0 ? double(frames) / seconds : 0;
      g_drawCalls = renderer.stats().drawCalls;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["shadow_casters"] = renderer.stats().shadowCasters;
    renderer.Shutdown();
    plat::Screen::SetSize(window.drawableWidth(), window.drawableHeight());
  }
  window.Close();
}
BENCHMARK(BM_RenderStandardScene)
    ->Args({1, 100})
    ->Args({0, 100})
    ->Args({0, 80})
    ->Args({0, 50})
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
  std::printf("frames per second: %.1f (with shadows)\n", g_fps);
  std::printf("draw calls per frame: %d\n", g_drawCalls);
  return 0;
}
