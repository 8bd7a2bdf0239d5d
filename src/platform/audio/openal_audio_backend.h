#pragma once
// The sound card through OpenAL Soft. Each voice is an OpenAL source; each clip played becomes an
// OpenAL buffer, kept until the clip is destroyed. OpenAL's own distance model is switched off:
// gains come from audio_gain.h, positions only pan.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_backend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace plat {

class OpenALAudioBackend : public AudioBackend {
 public:
  // Null (with the reason in error) when no output device opens.
  static std::unique_ptr<OpenALAudioBackend> Open(std::string* error);
  ~OpenALAudioBackend() override;

  const char* Name() const override { return "openal"; }
  bool IsSilent() const override { return false; }
  const std::string& deviceName() const { return deviceName_; }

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
  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
  void ForgetClip(const AudioClip& clip) override;

 private:
  OpenALAudioBackend(ALCdevice_struct* device, ALCcontext_struct* context, std::string name);
  unsigned BufferFor(const AudioClip& clip);
  void Check(const char* what) const;

  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  std::string deviceName_;
  std::unordered_map<const AudioClip*, unsigned> buffers_;
  std::unordered_map<VoiceId, const AudioClip*> voiceClips_;
};

}  // namespace plat
