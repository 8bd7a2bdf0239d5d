#pragma once
// The audio system of the frame loop. At the start of a frame it lets the frame's (unscaled)
// time pass on the silent device; at the end of the frame, once everything has moved, it places
// the listener and refreshes every source's gain, pitch and position and drops finished
// one-shots. The app creates one and adds it to the engine:
//
//   plat::AudioSystem audio(/*speakers=*/!headless);
//   engine.AddSystem(&audio, 100);
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace plat {

class AudioSystem : public EngineSystem {
 public:
  // Opens the output device (see AudioDevice::Open).
  explicit AudioSystem(bool speakers);
  // Leaves the device open: sources may outlive the system.
  ~AudioSystem() override = default;

  bool speakers() const { return speakers_; }
  void BeginFrame() override;
  void EndFrame() override;
  // Places the listener and refreshes the sources now.
  void Refresh();

  // {"device": "openal" | "silent", "master_volume", "listener": [x, y, z] | null,
  //  "playing": [...]} for the state dump.
  static nlohmann::json DumpState();

 private:
  bool speakers_;
};

}  // namespace plat
