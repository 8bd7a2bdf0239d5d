#pragma once
// The sound switch, the interface's click sounds, the listener and the nitro sounds. The
// manager of the scene object "M_Audio".
//
// VolumeOff moves the listener far above its parent so the world's positional sounds (engine,
// tyres, collisions, nitro) fall out of hearing while no run is driven; VolumeOn brings it back.
// The switch itself acts on the master volume.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"

namespace plat {
class AudioListener;
class AudioSource;
}  // namespace plat

// The sound sets of Play.
enum class AC { A = 0, B = 1 };

class M_Audio : public plat::Component {
  PLAT_COMPONENT(M_Audio)
 public:
  static constexpr const char* kObjectName = "M_Audio";
  static constexpr const char* kAudioKey = "AUDIO";
  // Where VolumeOff puts the listener, relative to its parent.
  static constexpr float kSilentHeight = 9999.0f;

  plat::AudioClipPtr NitroTapAudioClip;
  plat::Ref<plat::AudioSource> NitroFullAudioSource;
  plat::Ref<plat::AudioListener> AudioListener;
  plat::Ref<plat::AudioSource> AudioSource;
  std::vector<plat::AudioClipPtr> A;
  std::vector<plat::AudioClipPtr> B;
  // The sound toggle button: child 0 is its "on" look, child 1 its "off" look.
  plat::Ref<plat::GameObject> AudioButtonTransform;

  static plat::Ref<M_Audio> II;
  // The cached instance, found by the scene object's name when empty or destroyed; null when
  // the scene has no such object.
  static M_Audio* I();

  // Read from and written to the store on every access.
  static bool IsActive();
  static void SetIsActive(bool on);

  void Play(AC aC);
  void ButtonClick();
  void AudioToogle();
  void VolumeOn();
  void VolumeOff();

  void Awake() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::ListenerId clickListener_ = 0;
  void UIRefresh();
  void PlayRandomOf(const std::vector<plat::AudioClipPtr>& clips, const char* setName);
  void PlaceListener(float height);
};
