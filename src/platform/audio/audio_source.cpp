/*
 * Plays a main clip on one reusable voice and each one-shot on a voice of its own. A source enters
 * the registry when it first gets a voice and stays there until ReleaseVoices. RefreshAll walks
 * that registry to push current gain, pitch and position to the device and to collect finished
 * one-shots. mainClip_ remembers what the main voice was started with, so a change of the public
 * clip field can be noticed by comparing the two.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace plat {
namespace {
// Sources that hold voices, in the order they first played.
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}
}  // namespace

PLAT_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() { ReleaseVoices(); }

// The registry holds raw pointers; the flag prevents double entries, and ReleaseVoices must take
// the entry out before the source dies.
void AudioSource::Register() {
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
}

// Runs from OnDestroy and again from the destructor. The second pass finds no voices and does
// nothing more.
void AudioSource::ReleaseVoices() {
  AudioBackend& device = AudioDevice::Backend();
  if (main_) device.DestroyVoice(main_);
  for (const OneShot& s : oneShots_) device.DestroyVoice(s.voice);
  main_ = 0;
  mainClip_.reset();
  oneShots_.clear();
  gain_ = 0;
  if (registered_) std::erase(Registry(), this);
  registered_ = false;
}

// Called when the device is being replaced. The voice ids mean nothing to the next device, so they
// are dropped without DestroyVoice. Sources stay registered and get a new voice at their next
// Play.
void AudioSource::ReleaseAllVoices() {
  for (AudioSource* s : Registry()) {
    s->main_ = 0;
    s->mainClip_.reset();
    s->oneShots_.clear();
    s->gain_ = 0;
  }
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(name(), std::string("Can not ") + what + " a disabled audio source");
  return false;
}

VoiceParams AudioSource::ParamsFor(const ListenerInputs& listener, float volumeScale) const {
  VoiceParams p;
  p.gain = ComputeGain(listener, volumeScale);
  p.pitch = PlaybackPitch(pitch);
  // Any blend above 0 pans by position; how much distance lowers the volume is already in the
  // gain.
  p.positional = spatialBlend > 0;
  p.position = transform().position();
  return p;
}

float AudioSource::ComputeGain(const ListenerInputs& listener, float volumeScale) const {
  GainInputs in;
  // The product is clamped later, in EffectiveGain: volume 0.5 with scale 3 gives 1.5 and plays as
  // 1.
  in.volume = volume * volumeScale;
  in.spatialBlend = spatialBlend;
  in.rolloff = rolloffMode;
  in.minDistance = minDistance;
  in.maxDistance = maxDistance;
  in.mute = mute;
  return EffectiveGain(in, transform().position(), listener);
}

void AudioSource::Play() {
  if (!clip || !CanPlay("play")) return;
  AudioBackend& device = AudioDevice::Backend();
  // The voice is kept between plays, so calling Play again restarts the clip from 0 on the same
  // voice instead of layering a second one.
  if (!main_) main_ = device.CreateVoice();
  if (!main_) {
    Log::Warning(name(), "no free audio voice for " + clip->name());
    return;
  }
  Register();
  // Parameters go in before Start so that the sound begins at the right gain and pitch, not with
  // those left from an earlier play.
  const VoiceParams params = ParamsFor(AudioListener::Current(), 1);
  device.SetParams(main_, params);
  device.Start(main_, *clip, loop, 0);
  mainClip_ = clip;
  gain_ = params.gain;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning(name(), "PlayOneShot was called with no clip");
    return;
  }
  if (!CanPlay("play a one-shot on")) return;
  AudioBackend& device = AudioDevice::Backend();
  // A separate voice lets one-shots overlap each other and the main clip. Refresh gives it back
  // once it has stopped.
  const VoiceId voice = device.CreateVoice();
  if (!voice) {
    Log::Warning(name(), "no free audio voice for " + oneShot->name());
    return;
  }
  Register();
  device.SetParams(voice, ParamsFor(AudioListener::Current(), volumeScale));
  device.Start(voice, *oneShot, false, 0);
  // The scale is stored because Refresh recomputes the gain from the source's current volume.
  oneShots_.push_back({voice, oneShot, volumeScale});
}

// The main voice is only stopped, ready for the next Play, while one-shot voices are given back at
// once.
void AudioSource::Stop() {
  AudioBackend& device = AudioDevice::Backend();
  if (main_) device.Stop(main_);
  for (const OneShot& s : oneShots_) device.DestroyVoice(s.voice);
  oneShots_.clear();
  gain_ = 0;
}

void AudioSource::Pause() {
  AudioBackend& device = AudioDevice::Backend();
  if (main_) device.Pause(main_);
  for (const OneShot& s : oneShots_) device.Pause(s.voice);
}

void AudioSource::UnPause() {
  AudioBackend& device = AudioDevice::Backend();
  if (main_) device.Resume(main_);
  for (const OneShot& s : oneShots_) device.Resume(s.voice);
}

// If clip was assigned directly, the voice may still be sounding the old one until the next
// Refresh; that does not count as playing the new clip.
bool AudioSource::mainPlaying() const {
  return main_ && mainClip_ == clip && AudioDevice::Backend().State(main_) == VoiceState::Playing;
}

bool AudioSource::isPlaying() const {
  if (mainPlaying()) return true;
  const AudioBackend& device = AudioDevice::Backend();
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return device.State(s.voice) == VoiceState::Playing; });
}

bool AudioSource::isPaused() const {
  return main_ && mainClip_ == clip && AudioDevice::Backend().State(main_) == VoiceState::Paused;
}

float AudioSource::time() const {
  if (!main_ || mainClip_ != clip) return 0.0f;
  return AudioDevice::Backend().Offset(main_);
}

// Has no effect before the first Play, or when clip is no longer the one the voice was started
// with.
void AudioSource::SetTime(float seconds) {
  if (main_ && mainClip_ == clip) AudioDevice::Backend().SetOffset(main_, seconds);
}

// Stops the main voice but does not start the new clip; that takes a Play. One-shots carry on.
void AudioSource::SetClip(AudioClipPtr next) {
  if (next == clip) return;
  if (main_) AudioDevice::Backend().Stop(main_);
  clip = std::move(next);
}

void AudioSource::Refresh(const ListenerInputs& listener) {
  AudioBackend& device = AudioDevice::Backend();
  // Stays 0 unless the main voice proves to be active below, so gain_ never describes a finished
  // sound.
  gain_ = 0;
  if (main_) {
    if (mainClip_ != clip) {
      device.Stop(main_);  // the clip was swapped under a playing source
      mainClip_.reset();
    } else if (device.State(main_) != VoiceState::Stopped) {
      const VoiceParams params = ParamsFor(listener, 1);
      device.SetLoop(main_, loop);
      device.SetParams(main_, params);
      gain_ = params.gain;
    }
  }
  for (size_t i = 0; i < oneShots_.size();) {
    if (device.State(oneShots_[i].voice) == VoiceState::Stopped) {
      device.DestroyVoice(oneShots_[i].voice);
      oneShots_.erase(oneShots_.begin() + long(i));
      // Erasing moves the next one-shot into slot i, so the index must not advance.
      continue;
    }
    device.SetParams(oneShots_[i].voice, ParamsFor(listener, oneShots_[i].volumeScale));
    ++i;
  }
  // Checked after finished one-shots are removed. A paused main clip is not done, so it keeps its
  // object. Clearing the flag makes the request happen once.
  if (destroyObjectWhenDone && !isPlaying() && !isPaused() && gameObject()->scene()) {
    gameObject()->scene()->Destroy(gameObject());
    destroyObjectWhenDone = false;
  }
}

void AudioSource::RefreshAll(const ListenerInputs& listener) {
  // Refresh never adds sources; destruction it asks for happens at the end of the frame.
  std::vector<AudioSource*>& sources = Registry();
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->Refresh(listener);
}

// The object destroys itself through Refresh once the sound ends, so the returned pointer must not
// be kept beyond that. The result is null without a clip or a current scene.
AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume) {
  Scene* scene = Scene::Current();
  if (!clip || !scene) return nullptr;
  GameObject* object = scene->CreateObject("One shot audio");
  object->transform().SetPosition(position);
  auto* source = object->AddComponent<AudioSource>();
  // These fields must be set before Play, which reads them for the clip and the first gain.
  source->clip = clip;
  source->spatialBlend = 1;
  source->volume = volume;
  source->destroyObjectWhenDone = true;
  source->Play();
  return source;
}

nlohmann::json AudioSource::PlayingState() {
  nlohmann::json out = nlohmann::json::array();
  for (AudioSource* s : Registry()) {
    if (!s->isPlaying()) continue;
    nlohmann::json oneShotClips = nlohmann::json::array();
    for (const OneShot& o : s->oneShots_) oneShotClips.push_back(o.clip ? o.clip->name() : "");
    out.push_back({{"object", s->name()},
                   {"clip", s->mainPlaying() ? nlohmann::json(s->clip->name()) : nlohmann::json(nullptr)},
                   {"volume", s->volume},
                   {"pitch", s->pitch},
                   {"gain", s->gain_},
                   {"loop", s->loop},
                   {"one_shots", s->oneShotsPlaying()},
                   {"one_shot_clips", oneShotClips}});
  }
  return out;
}

// OnDisable stops the sound, so enabling the source again starts the clip from the beginning
// instead of resuming it.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoices(); }

void AudioSource::Fields(FieldVisitor& f) {
  f("clip", clip);
  f("loop", loop);
  f("volume", volume);
  f("pitch", pitch);
  f("spatialBlend", spatialBlend);
  f("minDistance", minDistance);
  f("maxDistance", maxDistance);
  f("rolloffMode", rolloffMode);
  f("playOnAwake", playOnAwake);
  f("mute", mute);
}

// Integer 1 and the string "Linear" select Linear; other integers and strings fall back to
// Logarithmic. Any other JSON type leaves the value as it was. Save writes the name, which reads
// back to the same mode.
void FieldCodec<AudioRolloff>::Load(AudioRolloff& v, const Json& j, FieldContext&) {
  if (j.is_number_integer()) {
    v = j.get<int>() == 1 ? AudioRolloff::Linear : AudioRolloff::Logarithmic;
  } else if (j.is_string()) {
    v = j.get<std::string>() == "Linear" ? AudioRolloff::Linear : AudioRolloff::Logarithmic;
  }
}

Json FieldCodec<AudioRolloff>::Save(const AudioRolloff& v, FieldContext&) {
  return v == AudioRolloff::Linear ? "Linear" : "Logarithmic";
}

}  // namespace plat
