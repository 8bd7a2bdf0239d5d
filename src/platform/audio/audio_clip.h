#pragma once
// A sound held in memory: mono samples in [-1, 1] at a sample rate. Clips are shared: sources
// keep the clip they play alive, and the output device keeps its own copy of the samples (an
// OpenAL buffer) for as long as the clip lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace plat {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  // 16-bit PCM samples are converted to floats.
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, int sampleRate,
                                              const std::vector<int16_t>& pcm);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return 1; }
  const std::vector<float>& samples() const { return samples_; }
  size_t sampleCount() const { return samples_.size(); }
  // Seconds at pitch 1.
  float length() const;
  // Root mean square of the samples; 0 for an empty clip.
  float Rms() const;
  std::vector<int16_t> ToPcm16() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Clips in templates are written by their library name (see AudioClips).
template <>
struct FieldCodec<AudioClipPtr> : PlainCopy<AudioClipPtr> {
  static void Load(AudioClipPtr& v, const Json& j, FieldContext& c);
  static Json Save(const AudioClipPtr& v, FieldContext& c);
};

}  // namespace plat
