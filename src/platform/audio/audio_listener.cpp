/*
 * Tracks enabled listeners in the order they were enabled and reports the first usable one to the
 * gain computation.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace plat {
namespace {
std::vector<AudioListener*>& Enabled() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

PLAT_REGISTER_COMPONENT(AudioListener);

float AudioListener::volume = 1.0f;

// Erased here as well as in OnDisable, so the list cannot keep a dangling pointer.
AudioListener::~AudioListener() { std::erase(Enabled(), this); }

void AudioListener::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Enabled(), this); }

AudioListener* AudioListener::Active() {
  for (AudioListener* l : Enabled()) {
    if (l->isActiveAndEnabled()) return l;
  }
  return nullptr;
}

ListenerInputs AudioListener::Current() {
  ListenerInputs in;
  // Filled in even without a listener; present stays false then, which makes every gain 0.
  in.volume = volume;
  if (AudioListener* l = Active()) {
    in.present = true;
    in.position = l->transform().position();
  }
  return in;
}

}  // namespace plat
