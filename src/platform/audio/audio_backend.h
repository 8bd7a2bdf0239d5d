#pragma once
// The output device behind the audio components: voices that play one clip each. The components
// compute every gain themselves (audio_gain.h) and hand the device a plain gain, a pitch and,
// for positional voices, a position used only for panning.
#include <cstdint>

#include "platform/math/types.h"

namespace plat {

class AudioClip;

using VoiceId = uint32_t;  // 0 is "no voice"

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
  float gain = 1;
  float pitch = 1;          // already passed through PlaybackPitch
  bool positional = false;  // pan by position; otherwise centred on the listener
  Vec3 position{0, 0, 0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // True when nothing reaches the speakers (headless runs, no device).
  virtual bool IsSilent() const = 0;

  // 0 when the device has no voice left.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  // Plays clip on the voice from offsetSeconds (into the clip, at pitch 1).
  virtual void Start(VoiceId voice, const AudioClip& clip, bool loop, float offsetSeconds) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  // Seconds into the clip; 0 when stopped.
  virtual float Offset(VoiceId voice) const = 0;
  virtual void SetOffset(VoiceId voice, float seconds) = 0;

  virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
  // Lets time pass on a device that keeps no clock of its own (the silent one).
  virtual void Advance(float seconds) {}
  // The clip is going away: stop voices that play it and drop any copy of its samples.
  virtual void ForgetClip(const AudioClip& clip) {}
};

}  // namespace plat
