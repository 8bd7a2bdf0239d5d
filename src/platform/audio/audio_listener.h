#pragma once
// The ears of the scene: positional sounds are heard from this component's object. The first
// enabled listener in an active object is the one in use; without one nothing is heard.
// AudioListener::volume is the master volume of every sound (0 mutes the game).
#include <vector>

#include "platform/audio/audio_gain.h"
#include "platform/core/component.h"

namespace plat {

class AudioListener : public Component {
  PLAT_COMPONENT(AudioListener)
 public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;

  // Master volume in [0, 1]; kept across scenes like the engine's.
  static float volume;

  // The listener in use, or null.
  static AudioListener* Active();
  // What the gain computation needs, read from the active listener's object now.
  static ListenerInputs Current();
};

}  // namespace plat
