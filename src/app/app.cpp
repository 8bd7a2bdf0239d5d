#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/script_runner.h"
#include "app/state_dump.h"
#include "platform/anim/anim_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/ui/ad_placeholder.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/font_library.h"
#include "platform/ui/frame_stats_panel.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/vector_icons.h"
#include "platform/ui/ui_system.h"
#include "platform/core/log.h"
#include "platform/core/memory_return.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/input/input_system.h"
#include "platform/resources/asset_preparers.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/automation.h"
#include "platform/services/device_info.h"
#include "platform/services/game_clock.h"
#include "platform/services/prefs_store.h"
#include "platform/services/services.h"
#include "platform/ui/ui_automation.h"
#include "platform/tween/tween_manager.h"

namespace app {
namespace {
namespace fs = std::filesystem;

// The content folder: the flag, else next to the executable's project, else the source tree.
std::string FindContentDir(const Options& o) {
  if (!o.contentDir.empty()) return o.contentDir;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::exists(dir / "content" / "scenes")) return (dir / "content").string();
    }
  }
  if (fs::exists("content")) return "content";
  return std::string(PLIMTOR_SOURCE_DIR) + "/content";
}

// Ads callbacks are delivered on the main thread once per frame, before the updates.
class AdsSystem : public plat::EngineSystem {
 public:
  void BeginFrame() override { plat::AdsService::Instance().Update(plat::Time::unscaledTimeAsDouble()); }
};

// Values the preference store could not write are tried again every few seconds.
class PrefsRetrySystem : public plat::EngineSystem {
 public:
  void BeginFrame() override {
    auto& store = plat::PrefStore::Instance();
    const double now = plat::Time::unscaledTimeAsDouble();
    if (now < nextTry_ || !store.HasPendingWrites()) return;
    nextTry_ = now + kRetrySeconds;
    store.RetryPendingWrites();
  }

 private:
  static constexpr double kRetrySeconds = 5;
  double nextTry_ = kRetrySeconds;
};

struct Runtime {
  Runtime(plat::Window* window, bool headless)
      : input(!headless), audio(!headless), renderer(headless ? nullptr : window) {
    ui.drawEnabled = !headless;
  }
  plat::Engine engine;
  plat::InputSystem input;
  plat::UiSystem ui;
  plat::ResourceSystem resources;
  plat::SceneSystem scenes;
  AdsSystem ads;
  PrefsRetrySystem prefsRetry;
  plat::AudioSystem audio;
  plat::RenderSystem renderer;
  plat::MemoryReturnSystem memoryReturn{engine.scene()};
  // Made after the engine and gone before it: bodies unregister from a live world.
  std::unique_ptr<plat::PhysicsWorld> physics;
  ~Runtime() { engine.scene().DestroyAll(); }
};

bool ConfigurePlatform(const Options& o, bool headless) {
  plat::Log::SetVerbose(o.verbose);
  plat::ServiceConfig config;
  config.dataDir = o.dataDir.empty() ? plat::Services::DefaultDataDir() : o.dataDir;
  config.headless = headless;
  plat::Services::Configure(config);
  plat::Log::SetFile(config.dataDir + "/engine.log");
  auto& device = plat::DeviceInfo::Instance();
  if (o.memoryMb) device.SetMemoryOverrideMB(*o.memoryMb);
  if (!o.language.empty()) device.SetLanguageOverride(o.language);
  if (!o.now.empty()) {
    auto start = plat::GameClock::ParseIso(o.now);
    if (!start) {
      std::fprintf(stderr, "plimtor: --now \"%s\" is not a date and time like 2026-12-23T12:00:00\n", o.now.c_str());
      return false;
    }
    plat::GameClock::SetStart(*start);
  }
  plat::Random::InitState(o.seed.value_or(headless ? 1 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())));
  std::string contentDir = FindContentDir(o);
  plat::Resources::SetContentDir(contentDir);
  // Scenes name the icons as sprites, so they exist before the first scene loads. Headless runs
  // draw nothing and skip the rasterising.
  plat::LoadVectorIcons(contentDir + "/ui/icons.json", /*draw=*/!o.headless);
  // The fonts and their glyph atlas (16 MB to clear) are made before the first frame too, not
  // in it.
  if (!o.headless) plat::FontLibrary::Instance().EnsureLoaded();
  // ... and so do the palette's colour names and the type scale's sizes.
  plat::UiStyle::Load(contentDir + "/ui/style.json");
  plat::AnimController::SetContentDir(contentDir);
  plat::Resources::SetDeterministic(headless);
  plat::InstallAssetPreparers();
  plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
  plat::SceneManager::SetScenes({{"scenes/Boot", nullptr}, {"scenes/Game", nullptr}});
  return true;
}

void PrintState() {
  auto d = BuildStateDump();
  std::printf("frames %llu, game time %.2f s, scene %d, %zu objects, %zu warnings and errors\n",
              (unsigned long long)d["frame"].get<uint64_t>(), d["time"].get<double>(),
              plat::SceneManager::activeSceneIndex(), plat::Scene::Current() ? plat::Scene::Current()->objectCount() : 0,
              d["log"].size());
}
}  // namespace

namespace {
void WireAutomation() {
  auto& actions = plat::Automation::actions();
  actions.setFingers = [](int n) { plat::Input::SetScriptedFingers(n); };
  actions.tap = [] { plat::Input::ScriptedTap(); };
  auto point = [](std::optional<std::pair<float, float>> at) -> std::optional<plat::Vec2> {
    if (!at) return std::nullopt;
    return plat::Vec2(at->first, at->second);
  };
  actions.setFingersAt = [point](int n, std::optional<std::pair<float, float>> at) {
    plat::Input::SetScriptedFingers(n, point(at));
  };
  actions.tapAt = [point](std::optional<std::pair<float, float>> at) { plat::Input::ScriptedTap(point(at)); };
  actions.setKey = [](const std::string& name, bool down) {
    plat::Key key = plat::KeyFromName(name);
    if (key == plat::Key::None) return false;
    plat::Input::SetScriptedKey(key, down);
    return true;
  };
  actions.click = [](const std::string& name) -> std::string {
    switch (plat::ClickButton(name)) {
      case plat::ClickResult::Clicked: return "";
      case plat::ClickResult::NotFound: return "Unknown object \"" + name + "\" (no active object of that name)";
      case plat::ClickResult::NotAControl: return "Object \"" + name + "\" has no button";
      case plat::ClickResult::NotInteractable: return "Button \"" + name + "\" is not interactable";
    }
    return "Unknown object \"" + name + "\"";
  };
  plat::Automation::SetDumpSection("layout", [] {
    std::vector<plat::LayoutEntry> entries;
    if (plat::Scene::Current()) plat::CollectLayout(*plat::Scene::Current(), entries);
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : entries) {
      out.push_back({{"name", e.name}, {"control", e.isControl}, {"rect", {e.x, e.y, e.width, e.height}},
                     {"fits", e.fits}});
    }
    return out;
  });
  plat::Automation::SetDumpSection("icons", [] {
    std::map<std::string, std::string> icons;
    if (plat::Scene::Current()) plat::CollectActiveIcons(*plat::Scene::Current(), icons);
    return nlohmann::json(icons);
  });
  plat::Automation::SetDumpSection("texts", [] {
    std::map<std::string, std::string> texts;
    if (plat::Scene::Current()) plat::CollectActiveTexts(*plat::Scene::Current(), texts);
    return nlohmann::json(texts);
  });
}

// Ends the run: a finished script or bot, a failed script, the time limit or a screenshot.
struct RunControl {
  const Options& o;
  ScriptRunner& script;
  bool scripted;
  bool scriptDone = false;
  int exitCode = 0;
  double maxSeconds = 0;

  // False when the loop should stop.
  bool AfterFrame(plat::RenderSystem& renderer) {
    if (scripted) {
      auto status = script.Advance();
      if (status == ScriptRunner::Status::Failed) {
        std::fprintf(stderr, "plimtor: %s\n", script.failure().c_str());
        exitCode = 2;
        return false;
      }
      if (status == ScriptRunner::Status::Finished) {
        scriptDone = true;
        return false;
      }
    }
    const auto& bot = plat::Automation::autoplay();
    if (o.autoplay && bot && !bot(o.levels)) return false;
    if (!o.screenshot.empty() && !renderer.screenshotPending()) return false;
    if (plat::Time::timeAsDouble() + 1e-7 >= maxSeconds) {
      if (scripted && !scriptDone) {
        std::fprintf(stderr, "plimtor: the script did not finish within %.1f game seconds (at step %zu)\n", maxSeconds,
                     script.currentStep());
        exitCode = 2;
      }
      return false;
    }
    return true;
  }
};
}  // namespace

int Run(const Options& o) {
  plat::Window window;
  bool headless = o.headless;
  if (!headless) {
    plat::WindowSettings settings;
    if (o.windowWidth > 0) {
      settings.width = o.windowWidth;
      settings.height = o.windowHeight;
    }
    if (!window.Open(settings)) {
      std::fprintf(stderr, "plimtor: no window could be opened (see the log); running headless\n");
      headless = true;
    }
  }
  if (!ConfigurePlatform(o, headless)) return 2;
  plat::Screen::SetSafeInsets({o.safeTop, o.safeRight, o.safeBottom, o.safeLeft});
  if (headless && o.windowWidth > 0) {
    plat::Screen::SetSize(o.windowWidth, o.windowHeight);
    plat::DeviceInfo::Instance().SetScreenSize(o.windowWidth, o.windowHeight);
  }

  ScriptRunner script;
  bool scripted = !o.script.empty();
  if (scripted) {
    std::string error;
    if (!script.Load(o.script, error)) {
      std::fprintf(stderr, "plimtor: %s\n", error.c_str());
      return 2;
    }
    if (!script.adsSettings().is_null()) plat::AdsService::Instance().ApplySettings(script.adsSettings());
  }

  auto runtime = std::make_unique<Runtime>(&window, headless);
  plat::Engine& engine = runtime->engine;
  engine.AddSystem(&runtime->input, plat::InputSystem::kSystemOrder);
  engine.AddSystem(&runtime->ui, plat::UiSystem::kSystemOrder);
  engine.AddSystem(&runtime->resources, -100);
  engine.AddSystem(&runtime->scenes, -90);
  engine.AddSystem(&runtime->ads, -80);
  engine.AddSystem(&runtime->prefsRetry, -70);
  engine.AddSystem(&plat::TweenManager::Instance(), 0);
  engine.AddSystem(&runtime->audio, 100);
  engine.AddSystem(&runtime->renderer, plat::RenderSystem::kSystemOrder);
  engine.AddSystem(&runtime->memoryReturn, plat::RenderSystem::kSystemOrder + 1);
  runtime->physics = std::make_unique<plat::PhysicsWorld>(engine);
  // Pointer events come in window points; the interface wants screen pixels, which a resize or a
  // set resolution changes (the latter without any event, hence also once per frame below).
  runtime->input.onEvent.push_back([&window, &input = runtime->input](const SDL_Event& e) {
    window.HandleEvent(e);
    input.SetPointerScale(window.pointerScale());
  });
  std::unique_ptr<plat::DebugOverlay> overlay;
  if (!headless) {
    overlay = std::make_unique<plat::DebugOverlay>();
    overlay->visible = false;  // F1 shows the debug panels
    overlay->InstallPointerBlocker();
    runtime->ui.overlay = overlay.get();
  }
  // Frames per second in the F1 overlay, in every windowed run.
  std::unique_ptr<plat::FrameStatsPanel> frameStats;
  if (!headless) frameStats = std::make_unique<plat::FrameStatsPanel>(runtime->renderer);
  if (frameStats && !o.frameLog.empty() && !frameStats->LogTo(o.frameLog))
    std::fprintf(stderr, "plimtor: cannot write the frame log %s\n", o.frameLog.c_str());
  // Advertisements show as on-screen placeholders in a window; headless runs take their outcomes
  // from the script's settings, unless the script asks for the placeholders.
  std::unique_ptr<plat::AdPlaceholderPresenter> adPresenter;
  if (!headless || plat::AdsService::Instance().Settings().placeholders) {
    adPresenter = std::make_unique<plat::AdPlaceholderPresenter>();
    plat::AdsService::Instance().SetPresenter(adPresenter.get());
  }
  // The service is a singleton: it must not keep the presenter past an early return either.
  struct PresenterRemoval {
    ~PresenterRemoval() { plat::AdsService::Instance().SetPresenter(nullptr); }
  } presenterRemoval;
  WireAutomation();
  if (!o.screenshot.empty()) runtime->renderer.RequestScreenshot(o.screenshot, o.screenshotAt.value_or(0));
  // A script's screenshot is written at the end of the frame it is asked in.
  plat::Automation::actions().screenshot = [headless, &renderer = runtime->renderer](const std::string& path) {
    if (headless) return false;
    renderer.RequestScreenshot(path, plat::Time::unscaledTimeAsDouble());
    return true;
  };
  plat::SceneManager::ActivateNow(0);

  // Without a script, a bot or a window, a run stops by itself after a while.
  RunControl control{o, script, scripted};
  control.maxSeconds = o.maxSeconds.value_or(scripted || o.autoplay || !headless ? 1e12 : 10.0);
  if (scripted && script.Advance() == ScriptRunner::Status::Failed) {
    std::fprintf(stderr, "plimtor: %s\n", script.failure().c_str());
    return 2;
  }
  if (o.autoplay && !plat::Automation::autoplay()) {
    std::printf("autoplay: no driving bot in this build yet; running the frames\n");
  }
  if (!o.screenshot.empty() && headless) {
    std::fprintf(stderr, "plimtor: no screenshot: this run has no window\n");
    control.exitCode = 1;
  }

  const float fixedFrame = 1.0f / float(o.frameRate);
  plat::FramePacer pacer;
  bool wasPaused = false;
  bool running = !(scripted && script.Advance() == ScriptRunner::Status::Finished) && control.exitCode == 0;
  while (running && !engine.quitRequested()) {
    if (headless) {
      engine.Frame(fixedFrame);
    } else {
      if (window.closeRequested()) break;
      if (window.paused()) {
        // Focus lost: the game waits; events still arrive through the input pump.
        if (!wasPaused) frameStats->Stop(&engine.phaseTimes());
        wasPaused = true;
        runtime->input.BeginFrame();
        SDL_Delay(50);
        continue;
      }
      if (wasPaused) {
        pacer.Reset();
        wasPaused = false;
      }
      if (plat::Input::GetKeyDown(plat::Key::F1) && overlay) overlay->visible = !overlay->visible;
      runtime->input.SetPointerScale(window.pointerScale());
      const double step = pacer.WaitForNextFrame(plat::Time::targetFrameRate());
      frameStats->FrameStarts(&engine.phaseTimes());
      engine.Frame(float(step));
    }
    running = control.AfterFrame(runtime->renderer);
  }
  if (frameStats) frameStats->Stop(&engine.phaseTimes());
  if (frameStats && frameStats->times().frames() > 0) {
    const plat::FrameTimes& t = frameStats->times();
    std::printf("window: %.0f frames per second over the last second, longest frame %.1f ms of %lld\n", t.fps(),
                t.longestEverMs(), t.frames());
  }
  int exitCode = control.exitCode;
  if (engine.quitRequested() && exitCode == 0) exitCode = engine.exitCode();
  if (!o.screenshot.empty() && !headless && runtime->renderer.screenshotPending()) exitCode = 1;
  if (!o.dumpState.empty() && !WriteStateDump(o.dumpState)) exitCode = exitCode ? exitCode : 1;
  if (!scripted || o.autoplay) PrintState();
  plat::AdsService::Instance().SetPresenter(nullptr);
  plat::Automation::actions().screenshot = nullptr;  // it points at this run's renderer
  runtime->renderer.Shutdown();
  runtime->engine.scene().DestroyAll();
  // A load still running (the window closed during a level's loading) finishes before the
  // engine's parts it uses go away.
  plat::Resources::ClearCache();
  runtime->physics.reset();
  runtime.reset();
  window.Close();
  return exitCode;
}

}  // namespace app
