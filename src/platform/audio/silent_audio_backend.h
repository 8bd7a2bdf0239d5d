#pragma once
// The device of headless runs and of machines without sound output: plays nothing, but keeps
// every voice's clock so that sources report what they would be playing, and for how long.
#include <vector>

#include "platform/audio/audio_backend.h"

namespace plat {

class SilentAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Start(VoiceId voice, const AudioClip& clip, bool loop, float offsetSeconds) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetParams(VoiceId voice, const VoiceParams& params) override;
  VoiceState State(VoiceId voice) const override;
  float Offset(VoiceId voice) const override;
  void SetOffset(VoiceId voice, float seconds) override;
  void SetListener(const Vec3&, const Vec3&, const Vec3&) override {}
  void Advance(float seconds) override;
  void ForgetClip(const AudioClip& clip) override;

  // The parameters last given to a voice (for tests).
  const VoiceParams* Params(VoiceId voice) const;
  int voicesInUse() const;

 private:
  struct Voice {
    bool inUse = false;
    const AudioClip* clip = nullptr;
    float length = 0;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    float offset = 0;
    VoiceParams params;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> voices_;
  std::vector<VoiceId> free_;
};

}  // namespace plat
