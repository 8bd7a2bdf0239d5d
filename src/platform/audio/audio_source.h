#pragma once
// A sound emitter on a scene object: one clip played with Play (looping or not) plus any number
// of overlapping one-shots. Positional sources (spatialBlend > 0) fade with their distance from
// the listener and are silent from maxDistance on. The audio system refreshes gains, positions
// and finished one-shots once per frame.
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_gain.h"
#include "platform/core/component.h"

namespace plat {

class AudioSource : public Component {
  PLAT_COMPONENT(AudioSource)
 public:
  ~AudioSource() override;

  AudioClipPtr clip;  // assigning another clip stops the one playing
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
  bool playOnAwake = true;  // play clip each time the source is enabled
  bool mute = false;

  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip or a one-shot plays (a paused source is not playing).
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip; setting it seeks.
  float time() const;
  void SetTime(float seconds);
  void SetClip(AudioClipPtr next);
  // Plays a clip once on top of whatever plays, at volume x volumeScale.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  int oneShotsPlaying() const { return int(oneShots_.size()); }

  // The gain the device was last given for the clip (0 when stopped).
  float effectiveGain() const { return gain_; }
  // The gain this source has now at this listener, at volume x volumeScale.
  float ComputeGain(const ListenerInputs& listener, float volumeScale = 1) const;

  // Plays a clip once at a point from a new positional source that removes its object when the
  // clip is over. Null when there is no clip or no scene.
  static AudioSource* PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume = 1);
  bool destroyObjectWhenDone = false;

  // Per-frame work of the audio system.
  void Refresh(const ListenerInputs& listener);
  static void RefreshAll(const ListenerInputs& listener);
  // The device went away: forget every voice without touching it.
  static void ReleaseAllVoices();
  // Sources that play now, in the order they first played, for the state dump:
  // [{"object", "clip", "volume", "pitch", "gain", "loop", "one_shots", "one_shot_clips"}].
  static nlohmann::json PlayingState();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& f) override;

 private:
  struct OneShot {
    VoiceId voice = 0;
    AudioClipPtr clip;
    float volumeScale = 1;
  };
  VoiceParams ParamsFor(const ListenerInputs& listener, float volumeScale) const;
  bool CanPlay(const char* what) const;
  bool mainPlaying() const;
  void Register();
  void ReleaseVoices();

  VoiceId main_ = 0;
  AudioClipPtr mainClip_;  // the clip the main voice was started with
  std::vector<OneShot> oneShots_;
  float gain_ = 0;
  bool registered_ = false;
};

template <>
struct FieldCodec<AudioRolloff> : PlainCopy<AudioRolloff> {
  static void Load(AudioRolloff& v, const Json& j, FieldContext&);
  static Json Save(const AudioRolloff& v, FieldContext&);
};

}  // namespace plat
