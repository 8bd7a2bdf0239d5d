/*
 * Plays clips through OpenAL and keeps two maps: each voice to the clip attached to it, and each
 * clip's address to its uploaded buffer. Open sets up the device and context, CreateVoice
 * generates a source, and Start attaches a buffer and plays it. The voice map is also the validity
 * check, so calls with an id not in it do nothing. Because buffers are found by address,
 * ForgetClip has to run before a clip's memory is released.
 */
#include "platform/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace plat {
namespace {
// Our world has z forward with x right (left-handed); OpenAL's listener looks down -z of a
// right-handed frame. Flipping z maps one onto the other and keeps left and right in place.
void ToAl(const Vec3& v, float out[3]) {
  // Forward (0, 0, 1) becomes (0, 0, -1), while right (1, 0, 0) stays as it is.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}
}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no audio output device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context goes first, because OpenAL will not close a device that still has one.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "the audio device refused a context";
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  // The distance model belongs to the current context, so this has to follow
  // alcMakeContextCurrent.
  alDistanceModel(AL_NONE);
  return std::unique_ptr<OpenALAudioBackend>(
      new OpenALAudioBackend(device, context, name ? name : "default"));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context, std::string name)
    : device_(device), context_(context), deviceName_(std::move(name)) {}

OpenALAudioBackend::~OpenALAudioBackend() {
  // Sources go before buffers, since an attached buffer cannot be deleted. Both need the current
  // context, which is therefore released only afterwards, and the device last.
  for (auto& [voice, clip] : voiceClips_) {
    ALuint source = voice;
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALAudioBackend::Check(const char* what) const {
  ALenum err = alGetError();
  if (err != AL_NO_ERROR) Log::Warning(std::string("audio: OpenAL error in ") + what + ": " + std::to_string(err));
}

VoiceId OpenALAudioBackend::CreateVoice() {
  // Clears any earlier error, so that the test below judges only alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return 0;
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  // Relative to the listener and at the origin, a new voice is heard unpanned until SetParams
  // makes it positional.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  // Registering the id is what makes the other methods accept it; null means no clip is attached
  // yet.
  voiceClips_[VoiceId(source)] = nullptr;
  return VoiceId(source);
}

void OpenALAudioBackend::DestroyVoice(VoiceId voice) {
  auto it = voiceClips_.find(voice);
  if (it == voiceClips_.end()) return;
  ALuint source = voice;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
  voiceClips_.erase(it);
  Check("DestroyVoice");
}

// Converts and uploads a clip on its first start only; later starts and other voices share that
// buffer. One second of mono at 22050 Hz takes 44100 bytes.
unsigned OpenALAudioBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const std::vector<int16_t> pcm = clip.ToPcm16();
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip.sampleRate());
  Check("BufferData");
  buffers_[&clip] = buffer;
  return buffer;
}

void OpenALAudioBackend::Start(VoiceId voice, const AudioClip& clip, bool loop, float offsetSeconds) {
  auto it = voiceClips_.find(voice);
  if (it == voiceClips_.end() || clip.sampleCount() == 0) return;
  ALuint source = voice;
  // OpenAL refuses to change the buffer of a playing or paused source, so the stop has to come
  // first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, ALint(BufferFor(clip)));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  it->second = &clip;
  if (offsetSeconds > 0 && std::isfinite(offsetSeconds)) {
    // OpenAL rejects offsets beyond the buffer, so a looping start wraps: 2.5 seconds into a
    // 1-second loop enters at 0.5.
    alSourcef(source, AL_SEC_OFFSET, loop ? std::fmod(offsetSeconds, clip.length()) : offsetSeconds);
  }
  alSourcePlay(source);
  Check("Start");
}

void OpenALAudioBackend::Stop(VoiceId voice) {
  if (voiceClips_.count(voice)) alSourceStop(ALuint(voice));
}

void OpenALAudioBackend::Pause(VoiceId voice) {
  if (voiceClips_.count(voice) && State(voice) == VoiceState::Playing) alSourcePause(ALuint(voice));
}

void OpenALAudioBackend::Resume(VoiceId voice) {
  // Playing a paused source continues from its place, but playing one that already runs would
  // restart it, hence the state test.
  if (voiceClips_.count(voice) && State(voice) == VoiceState::Paused) alSourcePlay(ALuint(voice));
}

void OpenALAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (voiceClips_.count(voice)) alSourcei(ALuint(voice), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::SetParams(VoiceId voice, const VoiceParams& p) {
  if (!voiceClips_.count(voice)) return;
  ALuint source = voice;
  alSourcef(source, AL_GAIN, p.gain);
  alSourcef(source, AL_PITCH, p.pitch);
  float pos[3] = {0, 0, 0};
  // A voice that is not positional keeps the zero position and is taken relative to the listener,
  // which centres it.
  if (p.positional) ToAl(p.position, pos);
  alSourcei(source, AL_SOURCE_RELATIVE, p.positional ? AL_FALSE : AL_TRUE);
  alSourcefv(source, AL_POSITION, pos);
}

VoiceState OpenALAudioBackend::State(VoiceId voice) const {
  if (!voiceClips_.count(voice)) return VoiceState::Stopped;
  // A source that was never started reports AL_INITIAL, which falls through to Stopped below.
  ALint state = AL_STOPPED;
  alGetSourcei(ALuint(voice), AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

float OpenALAudioBackend::Offset(VoiceId voice) const {
  if (State(voice) == VoiceState::Stopped) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(ALuint(voice), AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALAudioBackend::SetOffset(VoiceId voice, float seconds) {
  if (!voiceClips_.count(voice) || !std::isfinite(seconds) || seconds < 0) return;
  alSourcef(ALuint(voice), AL_SEC_OFFSET, seconds);
  alGetError();  // an offset past the end is refused; the voice keeps its place
}

void OpenALAudioBackend::SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
  float pos[3];
  ToAl(position, pos);
  float orientation[6];
  // OpenAL reads six floats here: the forward vector, then up.
  ToAl(forward, orientation);
  ToAl(up, orientation + 3);
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::ForgetClip(const AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it == buffers_.end()) return;
  // A buffer still attached to a source cannot be deleted: detach it everywhere first.
  for (auto& [voice, playing] : voiceClips_) {
    if (playing == &clip) {
      alSourceStop(ALuint(voice));
      alSourcei(ALuint(voice), AL_BUFFER, 0);
      playing = nullptr;
    }
  }
  alDeleteBuffers(1, &it->second);
  // Dropping the entry also keeps a later clip at the same address from being given this deleted
  // buffer.
  buffers_.erase(it);
  Check("ForgetClip");
}

}  // namespace plat
