#pragma once
// Mono 16-bit PCM WAV files, for exporting the synthesised clips and for clips shipped as files.
#include <string>

#include "platform/audio/audio_clip.h"

namespace plat {

bool WriteWav(const AudioClip& clip, const std::string& path);
// Reads 16-bit PCM; stereo files are mixed down to mono. Null (and a warning) on failure.
AudioClipPtr ReadWav(const std::string& path, std::string name);

}  // namespace plat
