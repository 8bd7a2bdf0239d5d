#include "platform/services/haptics.h"

#include "platform/core/bounded_history.h"

#include <SDL.h>

#include <algorithm>

namespace plat {
namespace {
constexpr int64_t kPopMs = 50;
constexpr uint16_t kPopStrength = 0x4000;
constexpr uint16_t kVibrateStrength = 0xC000;
// SDL takes a 32-bit length; nothing the game asks for comes near it.
constexpr int64_t kLongestRumbleMs = 10000;

bool ControllersRunning() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }
}  // namespace

Haptics::~Haptics() {
  // Closing after SDL_Quit would touch freed state; SDL closes its controllers itself.
  if (controller_ && ControllersRunning()) SDL_GameControllerClose(controller_);
}

Haptics& Haptics::Instance() {
  static Haptics haptics;
  return haptics;
}

void Haptics::Initialise() { initialised_ = true; }

void Haptics::Pop() {
  Record({{"kind", "pop"}});
  Rumble(kPopStrength, kPopMs);
}

void Haptics::Vibrate(int64_t ms) {
  Record({{"kind", "vibrate"}, {"ms", ms}});
  if (ms > 0) Rumble(kVibrateStrength, ms);
}

// The first attached controller, reopened after it was unplugged.
_SDL_GameController* Haptics::Controller() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  return controller_;
}

void Haptics::Rumble(uint16_t strength, int64_t ms) {
  if (!ControllersRunning()) {
    controller_ = nullptr;  // SDL was shut down; its handles are gone
    return;
  }
  _SDL_GameController* controller = Controller();
  if (!controller) return;
  const auto length = static_cast<Uint32>(std::min(ms, kLongestRumbleMs));
  SDL_GameControllerRumble(controller, strength, strength, length);
}

void Haptics::Record(nlohmann::json call) {
  calls_.push_back(std::move(call));
  KeepRecent(calls_, droppedCalls_);
}

}  // namespace plat
