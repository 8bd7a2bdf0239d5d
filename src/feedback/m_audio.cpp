/*
 * Plays random interface sounds and controls sound in two separate ways. The stored AUDIO setting
 * gates Play and sets the master volume, while VolumeOn and VolumeOff only move the listener and
 * leave the setting alone. Clicks arrive through the shared Selectable event, which Awake joins
 * and OnDestroy leaves; named handlers reach the same methods through the cached scene instance.
 * Awake brings the stored value to 0 or 1, and UIRefresh then carries it to the volume and the
 * button.
 */
#include "feedback/m_audio.h"

#include "feedback/toggle_looks.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/selectable.h"

PLAT_REGISTER_COMPONENT(M_Audio);

plat::Ref<M_Audio> M_Audio::II;

namespace {

// Looks the instance up at call time, so a handler registered before any scene exists still finds
// the current one; without an instance the call is logged and dropped.
void WithAudio(const char* operation, void (M_Audio::*call)()) {
  if (M_Audio* audio = M_Audio::I()) {
    (audio->*call)();
  } else {
    plat::Log::Warning(std::string("M_Audio.") + operation + ": no M_Audio in the scene");
  }
}

// Initialising this constant runs the registrations during static initialisation, so no other code
// has to call them.
const bool kHandlersRegistered = [] {
  using plat::HandlerCall;
  using plat::HandlerRegistry;
  HandlerRegistry::Register("M_Audio.ButtonClick", [](const HandlerCall&) { WithAudio("ButtonClick", &M_Audio::ButtonClick); });
  HandlerRegistry::Register("M_Audio.AudioToogle", [](const HandlerCall&) { WithAudio("AudioToogle", &M_Audio::AudioToogle); });
  HandlerRegistry::Register("M_Audio.VolumeOn", [](const HandlerCall&) { WithAudio("VolumeOn", &M_Audio::VolumeOn); });
  HandlerRegistry::Register("M_Audio.VolumeOff", [](const HandlerCall&) { WithAudio("VolumeOff", &M_Audio::VolumeOff); });
  HandlerRegistry::Register("M_Audio.Play", [](const HandlerCall& call) {
    if (M_Audio* audio = M_Audio::I()) {
      // A missing argument falls back to 0, which is AC::A; a number outside the enum, such as 5,
      // reaches the default case in Play and makes no sound.
      audio->Play(static_cast<AC>(call.IntArg(0, 0)));
    } else {
      plat::Log::Warning("M_Audio.Play: no M_Audio in the scene");
    }
  });
  return true;
}();

// With nothing stored the answer is 1, so sound starts on.
int StoredAudio() { return plat::PrefStore::Instance().GetInt(M_Audio::kAudioKey, 1); }

}  // namespace

M_Audio* M_Audio::I() {
  if (!II) {
    plat::Scene* scene = plat::Scene::Current();
    plat::GameObject* object = scene ? scene->Find(kObjectName) : nullptr;
    II = object ? object->GetComponent<M_Audio>() : nullptr;
  }
  return II.get();
}

bool M_Audio::IsActive() { return StoredAudio() == 1; }

void M_Audio::SetIsActive(bool on) { plat::PrefStore::Instance().SetInt(kAudioKey, on ? 1 : 0); }

void M_Audio::Awake() {
  // Anything but 1 (a damaged or hand-edited value) means off from here on.
  const int stored = StoredAudio();
  if (stored != 0 && stored != 1) {
    plat::Log::Warning(gameObject()->name(), "stored AUDIO " + std::to_string(stored) + " is neither 0 nor 1: sound off");
  }
  // On a first run this stores the default 1; a stored 7 becomes 0.
  plat::PrefStore::Instance().SetInt(kAudioKey, stored == 1 ? 1 : 0);
  if (!AudioListener) plat::Log::Warning(gameObject()->name(), "no AudioListener: the world cannot be silenced");
  UIRefresh();
  // Every scene starts with the world silent until the player first drives.
  VolumeOff();
  // Every control of the interface clicks, whoever built its screen.
  clickListener_ = plat::Selectable::clicked.Add([this](plat::Selectable&) { ButtonClick(); });
}

void M_Audio::OnDestroy() {
  // The listener captures this, so it must be removed before the object goes; 0 means none is
  // held.
  if (clickListener_) plat::Selectable::clicked.Remove(clickListener_);
  clickListener_ = 0;
}

void M_Audio::Play(AC aC) {
  if (StoredAudio() != 1) return;
  switch (aC) {
    case AC::A:
      PlayRandomOf(A, "A");
      break;
    case AC::B:
      PlayRandomOf(B, "B");
      break;
    default:
      break;
  }
}

void M_Audio::PlayRandomOf(const std::vector<plat::AudioClipPtr>& clips, const char* setName) {
  // An empty set has no valid index, so this test must come before the random pick.
  if (clips.empty()) {
    plat::Log::Warning(gameObject()->name(), std::string("sound set ") + setName + " has no clips");
    return;
  }
  plat::AudioSource* source = AudioSource.get();
  if (!source) {
    plat::Log::Warning(gameObject()->name(), "no AudioSource for interface sounds");
    return;
  }
  const plat::AudioClipPtr& clip = clips[plat::Random::Range(0, int(clips.size()))];
  if (clip) source->PlayOneShot(clip, 1.0f);
}

void M_Audio::ButtonClick() { Play(AC::A); }

void M_Audio::AudioToogle() {
  // A stored 1 becomes 0 and anything else becomes 1. The write comes first because UIRefresh
  // reads the store again.
  plat::PrefStore::Instance().SetInt(kAudioKey, StoredAudio() == 1 ? 0 : 1);
  UIRefresh();
}

void M_Audio::VolumeOn() { PlaceListener(0); }

void M_Audio::VolumeOff() { PlaceListener(kSilentHeight); }

void M_Audio::PlaceListener(float height) {
  // Called every control step while the player drives, so a missing listener stays quiet here;
  // it is the scene's job to give one.
  plat::AudioListener* listener = AudioListener.get();
  // The whole local position is replaced, so x and z return to 0 along with the new height.
  if (listener) listener->gameObject()->transform().SetLocalPosition(plat::Vec3(0, height, 0));
}

void M_Audio::UIRefresh() {
  const bool on = StoredAudio() == 1;
  plat::AudioListener::volume = on ? 1.0f : 0.0f;
  if (plat::GameObject* button = AudioButtonTransform.get()) ShowToggleLook(*button, on);
}

void M_Audio::Fields(plat::FieldVisitor& f) {
  f("NitroTapAudioClip", NitroTapAudioClip);
  f("NitroFullAudioSource", NitroFullAudioSource);
  f("AudioListener", AudioListener);
  f("AudioSource", AudioSource);
  f("A", A);
  f("B", B);
  f("AudioButtonTransform", AudioButtonTransform);
}
