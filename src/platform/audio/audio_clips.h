#pragma once
// The named clip library: AudioClips::Get("engine_loop"). Clips are synthesised the first time
// they are asked for (or all at once by Preload) and then shared; code may register its own.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace plat {

class AudioClips {
 public:
  // Null (and a warning) for a name nobody registered and the synthesiser does not know.
  static AudioClipPtr Get(std::string_view name);
  static bool Has(std::string_view name);
  // The clip is in the library already (registered, or synthesised by Get or Prepare).
  static bool Ready(std::string_view name);
  // Synthesises a clip of the synthesiser's ahead of its first use; safe on any thread. Names
  // the synthesiser does not know are left alone (Get reports them).
  static void Prepare(std::string_view name);
  // Adds or replaces a clip under its name.
  static void Register(AudioClipPtr clip);
  // Synthesises every known clip now (at start-up, so no frame pays for it later).
  static void Preload();
  // Names of the synthesised clips, in a fixed order.
  static std::vector<std::string> SynthesisedNames();
};

}  // namespace plat
