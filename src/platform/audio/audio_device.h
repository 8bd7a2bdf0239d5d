#pragma once
// The one output device that every audio component plays through. Until something opens one,
// the silent device is used, so components work in tests and tools without any set-up.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace plat {

class AudioDevice {
 public:
  // speakers: try the sound card through OpenAL and fall back to the silent device (with a log
  // warning) when no device opens; otherwise the silent device. Sources that were playing on
  // the previous device are stopped. Returns true when sound reaches the speakers.
  static bool Open(bool speakers);
  // Puts a given device in place (tests); null means the silent device.
  static void Use(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& Backend();
  static bool IsSilent() { return Backend().IsSilent(); }
  // Called by clips as they are destroyed.
  static void ForgetClip(const class AudioClip& clip);
};

}  // namespace plat
