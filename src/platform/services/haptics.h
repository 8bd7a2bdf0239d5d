#pragma once
// The haptics device: a short pop and vibrations of a given length. Every call is recorded for
// the state dump. When SDL's game-controller subsystem is running and a controller is attached,
// the controller rumbles; otherwise (headless, no controller) the calls are only recorded.
#include <cstdint>

#include <nlohmann/json.hpp>

struct _SDL_GameController;

namespace plat {

class Haptics {
 public:
  Haptics() = default;
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // The device the game uses.
  static Haptics& Instance();

  void Initialise();
  bool IsInitialised() const { return initialised_; }
  // The short tap preset, felt as a light 50 ms rumble.
  void Pop();
  // Lengths below 1 ms are recorded but not felt.
  void Vibrate(int64_t ms);

  // [{"kind": "pop"}, {"kind": "vibrate", "ms": 20}, ...]
  // The recent calls (the last kKeptRecords); DroppedCalls() counts the older ones.
  const nlohmann::json& Calls() const { return calls_; }
  size_t DroppedCalls() const { return droppedCalls_; }
  void ClearCalls() {
    calls_ = nlohmann::json::array();
    droppedCalls_ = 0;
  }

 private:
  void Rumble(uint16_t strength, int64_t ms);
  _SDL_GameController* Controller();

  bool initialised_ = false;
  _SDL_GameController* controller_ = nullptr;
  nlohmann::json calls_ = nlohmann::json::array();
  size_t droppedCalls_ = 0;
  void Record(nlohmann::json call);
};

}  // namespace plat
