#include "platform/audio/audio_clips.h"

#include <map>

#include "platform/audio/clip_synth.h"
#include "platform/core/log.h"

namespace plat {
namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Library() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}
}  // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
  auto& lib = Library();
  if (auto it = lib.find(name); it != lib.end()) return it->second;
  AudioClipPtr clip = synth::Synthesise(name);
  if (!clip) {
    Log::Warning("audio: no clip named '" + std::string(name) + "'");
    return nullptr;
  }
  lib.emplace(std::string(name), clip);
  return clip;
}

bool AudioClips::Has(std::string_view name) {
  if (Library().count(name)) return true;
  for (const auto& r : synth::Recipes()) {
    if (name == r.name) return true;
  }
  return false;
}

void AudioClips::Register(AudioClipPtr clip) {
  if (!clip) return;
  Library()[clip->name()] = std::move(clip);
}

void AudioClips::Preload() {
  for (const auto& r : synth::Recipes()) Get(r.name);
}

std::vector<std::string> AudioClips::SynthesisedNames() {
  std::vector<std::string> names;
  for (const auto& r : synth::Recipes()) names.emplace_back(r.name);
  return names;
}

}  // namespace plat
