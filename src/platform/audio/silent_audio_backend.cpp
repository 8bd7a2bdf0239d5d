/*
 * Simulates playback without sound: each voice is a slot holding its state, and its offset moves
 * on only when Advance is called. An id is the slot index plus one, which leaves 0 free to mean no
 * voice. Destroyed slots are handed out again through a free list, and Find turns ids into slots
 * for the other methods, which ignore ids not in use.
 */
#include "platform/audio/silent_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_gain.h"

namespace plat {

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) {
  if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].inUse) return nullptr;
  return &voices_[voice - 1];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
  return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

VoiceId SilentAudioBackend::CreateVoice() {
  VoiceId id;
  if (!free_.empty()) {
    // The id freed last is reused first, so callers must drop an id once they destroy it.
    id = free_.back();
    free_.pop_back();
  } else {
    voices_.emplace_back();
    id = VoiceId(voices_.size());
  }
  voices_[id - 1] = Voice{};
  voices_[id - 1].inUse = true;
  return id;
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    *v = Voice{};
    free_.push_back(voice);
  }
}

void SilentAudioBackend::Start(VoiceId voice, const AudioClip& clip, bool loop, float offsetSeconds) {
  Voice* v = Find(voice);
  if (!v) return;
  v->clip = &clip;
  // The length is copied, so Advance and SetOffset never need to read the clip.
  v->length = clip.length();
  v->loop = loop;
  v->offset = 0;
  // An empty clip never enters Playing, which also keeps Advance from dividing by a zero length.
  v->state = v->length > 0 ? VoiceState::Playing : VoiceState::Stopped;
  // Has to come after length and loop are set, because both decide how the offset is wrapped or
  // clamped.
  SetOffset(voice, offsetSeconds);
}

void SilentAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->offset = 0;
  }
}

void SilentAudioBackend::Pause(VoiceId voice) {
  if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SilentAudioBackend::Resume(VoiceId voice) {
  if (Voice* v = Find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void SilentAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void SilentAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
  if (Voice* v = Find(voice)) v->params = params;
}

VoiceState SilentAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

float SilentAudioBackend::Offset(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->state != VoiceState::Stopped ? v->offset : 0.0f;
}

void SilentAudioBackend::SetOffset(VoiceId voice, float seconds) {
  Voice* v = Find(voice);
  if (!v || v->length <= 0) return;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // In a 2-second clip, 2.5 becomes 0.5 when looping and 2 otherwise.
  v->offset = v->loop ? std::fmod(seconds, v->length) : std::min(seconds, v->length);
}

// Time moves each playing voice on at its pitch; a one-time voice stops at the clip's end.
void SilentAudioBackend::Advance(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  for (Voice& v : voices_) {
    if (!v.inUse || v.state != VoiceState::Playing) continue;
    v.offset += seconds * v.params.pitch;
    if (v.loop) {
      // The remainder carries over: at pitch 2, a step of 0.1 takes a 2-second loop from 1.9 to
      // 0.1.
      v.offset = std::fmod(v.offset, v.length);
    } else if (v.offset >= v.length) {
      v.state = VoiceState::Stopped;
      v.offset = 0;
    }
  }
}

void SilentAudioBackend::ForgetClip(const AudioClip& clip) {
  for (Voice& v : voices_) {
    if (v.inUse && v.clip == &clip) {
      // The voice stays allocated and can be started again with another clip.
      v.clip = nullptr;
      v.state = VoiceState::Stopped;
      v.offset = 0;
    }
  }
}

const VoiceParams* SilentAudioBackend::Params(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? &v->params : nullptr;
}

int SilentAudioBackend::voicesInUse() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse; }));
}

}  // namespace plat
