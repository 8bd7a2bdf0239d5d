/*
 * Drives the shared audio device from the frame loop: elapsed time goes in at the start of a
 * frame, and one listener snapshot taken at its end serves both the device and the sources.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace plat {

AudioSystem::AudioSystem(bool speakers) : speakers_(AudioDevice::Open(speakers)) {}

void AudioSystem::BeginFrame() { AudioDevice::Backend().Advance(Time::unscaledDeltaTime()); }

void AudioSystem::EndFrame() { Refresh(); }

void AudioSystem::Refresh() {
  const ListenerInputs listener = AudioListener::Current();
  // With no active listener the device keeps its last placement, yet the sources are still
  // refreshed.
  if (AudioListener* l = AudioListener::Active()) {
    const Transform& t = l->transform();
    AudioDevice::Backend().SetListener(listener.position, t.forward(), t.up());
  }
  AudioSource::RefreshAll(listener);
}

nlohmann::json AudioSystem::DumpState() {
  const ListenerInputs listener = AudioListener::Current();
  nlohmann::json listenerPos = nullptr;
  // Stays null without a listener, so the key is present either way.
  if (listener.present) listenerPos = {listener.position.x, listener.position.y, listener.position.z};
  return {{"device", AudioDevice::Backend().Name()},
          {"master_volume", AudioListener::volume},
          {"listener", listenerPos},
          {"playing", AudioSource::PlayingState()}};
}

}  // namespace plat
