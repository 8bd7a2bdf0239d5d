/*
 * Owns the current output device and swaps it through Replace, which first makes the sources let
 * go of their voices. Backend creates a silent device on first use if none was opened, and hands
 * out a spare one once static destruction has passed the owner.
 */
#include "platform/audio/audio_device.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/log.h"

namespace plat {
namespace {
// A plain pointer beside the owner, so that clips destroyed during static destruction (after
// the owner) see "no device" instead of a destroyed one.
AudioBackend* g_backend = nullptr;
// Tells a device that is gone for good from one not opened yet, since g_backend is null in both
// cases.
bool g_shutDown = false;

struct Owner {
  std::unique_ptr<AudioBackend> backend;
  ~Owner() {
    g_backend = nullptr;
    g_shutDown = true;
    backend.reset();
  }
};
Owner g_owner;

void Replace(std::unique_ptr<AudioBackend> next) {
  // Runs while g_backend is still the old device, so clips released by the sources can still be
  // forgotten by it.
  if (g_backend) AudioSource::ReleaseAllVoices();
  g_backend = nullptr;
  g_owner.backend = std::move(next);
  g_backend = g_owner.backend.get();
}
}  // namespace

bool AudioDevice::Open(bool speakers) {
  if (!speakers) {
    Replace(std::make_unique<SilentAudioBackend>());
    return false;
  }
  std::string error;
  if (auto openal = OpenALAudioBackend::Open(&error)) {
    Log::Info("audio: playing through " + openal->deviceName());
    Replace(std::move(openal));
    return true;
  }
  Log::Warning("audio: " + error + "; sounds are silent");
  Replace(std::make_unique<SilentAudioBackend>());
  return false;
}

void AudioDevice::Use(std::unique_ptr<AudioBackend> backend) {
  Replace(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>());
}

AudioBackend& AudioDevice::Backend() {
  if (g_shutDown) {
    static AudioBackend* lastWords = new SilentAudioBackend();  // outlives every static
    return *lastWords;
  }
  if (!g_backend) Replace(std::make_unique<SilentAudioBackend>());
  return *g_backend;
}

void AudioDevice::ForgetClip(const AudioClip& clip) {
  // Reads the pointer directly instead of calling Backend, so that destroying a clip never creates
  // a device.
  if (g_backend) g_backend->ForgetClip(clip);
}

}  // namespace plat
