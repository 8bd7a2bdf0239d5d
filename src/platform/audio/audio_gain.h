#pragma once
// How loud a source is at the listener. Both output backends use these functions, so the silent
// backend reports exactly the gain the real device would be given.
#include "platform/math/types.h"

namespace plat {

enum class AudioRolloff {
  // Inverse-distance fall-off, shifted and rescaled so that it reaches exactly zero at the
  // maximum distance: beyond it a source is out of hearing.
  Logarithmic = 0,
  // Straight line from full volume at the minimum distance to silence at the maximum.
  Linear = 1,
};

// 1 within minDistance, 0 at or beyond maxDistance.
float DistanceAttenuation(AudioRolloff mode, float minDistance, float maxDistance, float distance);

struct GainInputs {
  float volume = 1;
  float spatialBlend = 0;  // 0: heard everywhere alike (2D), 1: fully positional (3D)
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
  float minDistance = 1;
  float maxDistance = 500;
  bool mute = false;
};

struct ListenerInputs {
  bool present = false;   // without a listener nothing is heard
  Vec3 position{0, 0, 0};
  float volume = 1;       // the master volume
};

// volume x lerp(1, attenuation, spatialBlend) x master volume, clamped to [0, 1].
float EffectiveGain(const GainInputs& source, const Vec3& sourcePosition, const ListenerInputs& listener);

// Pitch as the device plays it: the device cannot play backwards or stand still.
float PlaybackPitch(float pitch);

}  // namespace plat
