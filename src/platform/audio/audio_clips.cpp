/*
 * Keeps one shared map from name to clip and fills it on demand from the synthesiser. Access to
 * the map goes through LibraryMutex, while the recipe list is read without it. Get, Prepare and
 * Preload all end in FindOrSynthesise, so a name yields the same clip whichever comes first.
 */
#include "platform/audio/audio_clips.h"

#include <map>
#include <mutex>

#include "platform/audio/clip_synth.h"
#include "platform/core/log.h"

namespace plat {
namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Library() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}
// The template loader synthesises clips from its own thread. Synthesis happens under the lock,
// so no clip is ever made twice (a spare one would be let go of off the main thread).
std::mutex& LibraryMutex() {
  static std::mutex mutex;
  return mutex;
}

bool IsRecipe(std::string_view name) {
  for (const auto& r : synth::Recipes()) {
    if (name == r.name) return true;
  }
  return false;
}

// The caller must hold LibraryMutex. A failed synthesis is not stored, so an unknown name is tried
// again on the next call.
AudioClipPtr FindOrSynthesise(std::string_view name) {
  auto& lib = Library();
  if (auto it = lib.find(name); it != lib.end()) return it->second;
  AudioClipPtr clip = synth::Synthesise(name);
  if (clip) lib.emplace(std::string(name), clip);
  return clip;
}
}  // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
  AudioClipPtr clip;
  {
    std::lock_guard lock(LibraryMutex());
    clip = FindOrSynthesise(name);
  }
  if (!clip) Log::Warning("audio: no clip named '" + std::string(name) + "'");
  return clip;
}

bool AudioClips::Has(std::string_view name) {
  {
    std::lock_guard lock(LibraryMutex());
    if (Library().count(name)) return true;
  }
  // A recipe counts as present even before it has been synthesised; Ready does not count it.
  return IsRecipe(name);
}

bool AudioClips::Ready(std::string_view name) {
  std::lock_guard lock(LibraryMutex());
  return Library().count(name) > 0;
}

void AudioClips::Prepare(std::string_view name) {
  if (!IsRecipe(name)) return;
  std::lock_guard lock(LibraryMutex());
  FindOrSynthesise(name);
}

void AudioClips::Register(AudioClipPtr clip) {
  if (!clip) return;
  std::lock_guard lock(LibraryMutex());
  // Sources that still hold a replaced clip keep it alive through their own pointer.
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
