/*
 * Turns source and listener settings into one gain in [0, 1] and limits the pitch. EffectiveGain
 * takes the fall-off from DistanceAttenuation only when the source is at least partly spatial.
 */
#include "platform/audio/audio_gain.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

float DistanceAttenuation(AudioRolloff mode, float minDistance, float maxDistance, float distance) {
  const float lo = std::max(minDistance, 0.0f);
  if (!(distance > lo)) return 1.0f;  // also catches NaN distances as "at the source"
  // When the maximum is not above the minimum there is no slope, and sound cuts off just past the
  // minimum.
  if (!(maxDistance > lo) || distance >= maxDistance) return distance <= lo ? 1.0f : 0.0f;
  if (mode == AudioRolloff::Linear) return Clamp01(1.0f - (distance - lo) / (maxDistance - lo));
  // Inverse distance needs a positive reference; a zero minimum behaves like a tiny one.
  const float ref = std::max(lo, 1e-3f);
  const float atMax = ref / maxDistance;
  // With ref 1, maximum 5 and distance 2, this gives (0.5 - 0.2) / 0.8 = 0.375; the linear mode
  // gives 0.75.
  return Clamp01((ref / std::max(distance, ref) - atMax) / (1.0f - atMax));
}

float EffectiveGain(const GainInputs& s, const Vec3& sourcePosition, const ListenerInputs& listener) {
  if (!listener.present || s.mute) return 0.0f;
  const float blend = Clamp01(s.spatialBlend);
  float attenuation = 1.0f;
  if (blend > 0.0f) {
    const float distance = glm::length(sourcePosition - listener.position);
    attenuation = DistanceAttenuation(s.rolloff, s.minDistance, s.maxDistance, distance);
  }
  // Attenuation 0.4 at blend 0.5 gives 0.7.
  const float spatial = 1.0f + (attenuation - 1.0f) * blend;
  return Clamp01(Clamp01(s.volume) * spatial * Clamp01(listener.volume));
}

float PlaybackPitch(float pitch) {
  if (!std::isfinite(pitch)) return 1.0f;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

}  // namespace plat
