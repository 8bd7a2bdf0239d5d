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
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/automation.h"
#include "platform/services/device_info.h"
#include "platform/services/game_clock.h"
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

struct Runtime {
  explicit Runtime(bool headless) : input(!headless), audio(!headless) {}
  plat::Engine engine;
  plat::InputSystem input;
  plat::ResourceSystem resources;
  plat::SceneSystem scenes;
  AdsSystem ads;
  plat::AudioSystem audio;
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
  plat::AnimController::SetContentDir(contentDir);
  plat::Resources::SetDeterministic(headless);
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

int Run(const Options& o) {
  bool headless = true;
  if (!o.headless) {
    std::fprintf(stderr, "plimtor: this build has no window yet; running headless\n");
  }
  if (!ConfigurePlatform(o, headless)) return 2;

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

  auto runtime = std::make_unique<Runtime>(headless);
  plat::Engine& engine = runtime->engine;
  engine.AddSystem(&runtime->input, plat::InputSystem::kSystemOrder);
  auto& actions = plat::Automation::actions();
  actions.setFingers = [](int n) { plat::Input::SetScriptedFingers(n); };
  actions.tap = [] { plat::Input::ScriptedTap(); };
  actions.click = [](const std::string& name) -> std::string {
    switch (plat::ClickButton(name)) {
      case plat::ClickResult::Clicked: return "";
      case plat::ClickResult::NotFound: return "Unknown object \"" + name + "\" (no active object of that name)";
      case plat::ClickResult::NotAControl: return "Object \"" + name + "\" has no button";
      case plat::ClickResult::NotInteractable: return "Button \"" + name + "\" is not interactable";
    }
    return "Unknown object \"" + name + "\"";
  };
  plat::Automation::SetDumpSection("texts", [] {
    std::map<std::string, std::string> texts;
    if (plat::Scene::Current()) plat::CollectActiveTexts(*plat::Scene::Current(), texts);
    return nlohmann::json(texts);
  });
  engine.AddSystem(&runtime->resources, -100);
  engine.AddSystem(&runtime->scenes, -90);
  engine.AddSystem(&runtime->ads, -80);
  engine.AddSystem(&plat::TweenManager::Instance(), 0);
  engine.AddSystem(&runtime->audio, 100);
  plat::SceneManager::ActivateNow(0);

  const float frameTime = 1.0f / float(o.frameRate);
  // Without a script or a bot a headless run stops by itself after a while.
  double maxSeconds = o.maxSeconds.value_or(scripted || o.autoplay ? 3600.0 : 10.0);
  int exitCode = 0;

  if (scripted && script.Advance() == ScriptRunner::Status::Failed) {
    std::fprintf(stderr, "plimtor: %s\n", script.failure().c_str());
    return 2;
  }
  bool scriptDone = false;
  const auto& bot = plat::Automation::autoplay();
  if (o.autoplay && !bot) std::printf("autoplay: no driving bot in this build yet; running the frames\n");

  while (!engine.quitRequested()) {
    if (scripted && script.Advance() == ScriptRunner::Status::Finished) {
      scriptDone = true;
      break;
    }
    engine.Frame(frameTime);
    if (scripted) {
      auto status = script.Advance();
      if (status == ScriptRunner::Status::Failed) {
        std::fprintf(stderr, "plimtor: %s\n", script.failure().c_str());
        exitCode = 2;
        break;
      }
      if (status == ScriptRunner::Status::Finished) {
        scriptDone = true;
        break;
      }
    }
    if (o.autoplay && bot && !bot(o.levels)) break;
    if (!o.screenshot.empty() && plat::Time::timeAsDouble() + 1e-7 >= o.screenshotAt.value_or(0)) {
      auto& shoot = plat::Automation::actions().screenshot;
      if (!shoot || !shoot(o.screenshot)) {
        std::fprintf(stderr, "plimtor: no screenshot: this run has no window\n");
        exitCode = 1;
      }
      break;
    }
    if (plat::Time::timeAsDouble() + 1e-7 >= maxSeconds) {
      if (scripted && !scriptDone) {
        std::fprintf(stderr, "plimtor: the script did not finish within %.1f game seconds (at step %zu)\n",
                     maxSeconds, script.currentStep());
        exitCode = 2;
      }
      break;
    }
  }
  if (engine.quitRequested() && exitCode == 0) exitCode = engine.exitCode();
  if (!o.dumpState.empty() && !WriteStateDump(o.dumpState)) exitCode = exitCode ? exitCode : 1;
  if (!scripted || o.autoplay) PrintState();
  return exitCode;
}

}  // namespace app
