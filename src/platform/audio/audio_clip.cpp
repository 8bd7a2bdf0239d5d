/*
 * Stores a sound as floats, converts it from and to 16-bit PCM, and reads and writes clip fields
 * by library name. The constructor cleans its input, so the other methods can count on a positive
 * sample rate and finite samples in [-1, 1].
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace plat {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 22050), samples_(std::move(samples)) {
  // A NaN or infinite sample becomes silence rather than full volume.
  for (float& s : samples_) {
    s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  }
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate,
                                                const std::vector<int16_t>& pcm) {
  std::vector<float> samples(pcm.size());
  // Dividing by 32768 maps -32768 to exactly -1. ToPcm16 multiplies by 32767 so that +1 still
  // fits, which means a round trip can differ by one step.
  for (size_t i = 0; i < pcm.size(); ++i) samples[i] = float(pcm[i]) / 32768.0f;
  return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
}

// The device may hold a buffer made from this clip; let it go with the clip.
AudioClip::~AudioClip() { AudioDevice::ForgetClip(*this); }

float AudioClip::length() const { return float(double(samples_.size()) / double(sampleRate_)); }

float AudioClip::Rms() const {
  if (samples_.empty()) return 0.0f;
  double sum = 0;
  for (float s : samples_) sum += double(s) * double(s);
  return float(std::sqrt(sum / double(samples_.size())));
}

std::vector<int16_t> AudioClip::ToPcm16() const {
  std::vector<int16_t> pcm(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    pcm[i] = int16_t(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
  }
  return pcm;
}

// Null clears the field, an unknown name also leaves it null but warns, and a value of another
// type leaves it unchanged.
void FieldCodec<AudioClipPtr>::Load(AudioClipPtr& v, const Json& j, FieldContext& c) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) return;
  v = AudioClips::Get(j.get<std::string>());
  if (!v) Log::Warning("unknown audio clip '" + j.get<std::string>() + "'" + (c.Where().empty() ? "" : " in " + c.Where()));
}

Json FieldCodec<AudioClipPtr>::Save(const AudioClipPtr& v, FieldContext&) {
  if (!v) return nullptr;
  return v->name();
}

}  // namespace plat
