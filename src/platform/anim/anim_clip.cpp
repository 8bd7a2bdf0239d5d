/*
 * Parses animation clips from JSON and writes their values to transforms. FromJson checks the
 * clip's own settings, then hands each entry of "tracks" to ReadTrack, which builds one curve per
 * axis over shared key times. One bad track rejects the whole clip, so no half-read clip is
 * returned. ClipTime yields seconds, the unit in which Apply evaluates a track's curves before
 * setting its property.
 */
#include "platform/anim/anim_clip.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace plat {
namespace {

// Names must match exactly, case included.
std::optional<AnimProperty> PropertyNamed(const std::string& name) {
  if (name == "position") return AnimProperty::LocalPosition;
  if (name == "rotation") return AnimProperty::LocalRotation;
  if (name == "scale") return AnimProperty::LocalScale;
  return std::nullopt;
}

// On failure out may already be partly overwritten, so read it only after a true result.
bool ReadVec3(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[size_t(i)].is_number()) return false;
    out[i] = j[size_t(i)].get<float>();
  }
  return true;
}

// Only "keys" is required; path, property and interpolation fall back to the object itself,
// position and linear.
std::optional<AnimTrack> ReadTrack(const nlohmann::json& j, float duration, const std::string& where) {
  auto fail = [&](const std::string& why) {
    Log::Warning(where + ": " + why);
    return std::optional<AnimTrack>();
  };
  if (!j.is_object()) return fail("a track is not an object");
  AnimTrack track;
  if (j.contains("path")) {
    if (!j["path"].is_string()) return fail("track path is not a string");
    track.path = j["path"].get<std::string>();
  }
  const std::string property = j.value("property", std::string("position"));
  auto p = PropertyNamed(property);
  if (!p) return fail("unknown track property '" + property + "'");
  track.property = *p;
  const std::string interpolation = j.value("interpolation", std::string("linear"));
  math::TangentMode mode;
  if (interpolation == "linear") {
    mode = math::TangentMode::Linear;
  } else if (interpolation == "smooth") {
    mode = math::TangentMode::Auto;
  } else {
    return fail("unknown interpolation '" + interpolation + "'");
  }
  // Absent keys become a null value, which the next check rejects; the reference keeps the
  // temporary alive.
  const nlohmann::json& keys = j.contains("keys") ? j["keys"] : nlohmann::json();
  if (!keys.is_array() || keys.empty()) return fail("track '" + track.path + "' has no keys");
  std::vector<std::pair<float, float>> xs, ys, zs;
  for (const nlohmann::json& key : keys) {
    Vec3 v;
    if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !ReadVec3(key[1], v)) {
      return fail("track '" + track.path + "': a key is not [time, [x, y, z]]");
    }
    const float t = key[0].get<float>();
    // Both ends count: with a duration of 2, keys at 0 and 2 pass and 2.1 is refused. The negated
    // form also refuses NaN.
    if (!(t >= 0 && t <= duration)) return fail("track '" + track.path + "': key time outside the clip");
    xs.push_back({t, v.x});
    ys.push_back({t, v.y});
    zs.push_back({t, v.z});
  }
  track.x = math::Curve::FromPoints(xs, mode);
  track.y = math::Curve::FromPoints(ys, mode);
  track.z = math::Curve::FromPoints(zs, mode);
  return track;
}
}  // namespace

void AnimTrack::Apply(Transform& target, float seconds) const {
  const Vec3 v = Evaluate(seconds);
  switch (property) {
    case AnimProperty::LocalPosition:
      target.SetLocalPosition(v);
      break;
    case AnimProperty::LocalRotation:
      // Each angle is interpolated on its own as a plain number, so linear keys of 350 and 10
      // degrees pass through 180, not through 0.
      target.SetLocalEulerAngles(v);
      break;
    case AnimProperty::LocalScale:
      target.SetLocalScale(v);
      break;
  }
}

float AnimClip::ClipTime(float normalizedTime) const {
  // NaN and infinity have no usable phase, so they show the clip's start.
  if (!std::isfinite(normalizedTime)) return 0.0f;
  float phase;
  if (loop) {
    // 1.25 becomes 0.25 and -0.25 becomes 0.75; exactly 1 wraps to 0, the first frame.
    phase = normalizedTime - std::floor(normalizedTime);
  } else {
    // Past the end the last frame holds: a clip of 2 seconds at 1.5 gives 2.
    phase = normalizedTime < 0 ? 0.0f : (normalizedTime > 1 ? 1.0f : normalizedTime);
  }
  return phase * duration;
}

std::optional<AnimClip> AnimClip::FromJson(const std::string& name, const nlohmann::json& j,
                                           const std::string& where) {
  const std::string here = where + " state '" + name + "'";
  if (!j.is_object()) {
    Log::Warning(here + ": not an object");
    return std::nullopt;
  }
  AnimClip clip;
  clip.name = name;
  // The default covers only an absent key; a value of the wrong type throws, which
  // AnimController::FromJson catches.
  clip.duration = j.value("duration", 1.0f);
  clip.loop = j.value("loop", false);
  clip.speed = j.value("speed", 1.0f);
  // Must come before the tracks are read, since their key times are checked against the duration.
  if (!(clip.duration > 0) || !std::isfinite(clip.duration)) {
    Log::Warning(here + ": duration must be above 0");
    return std::nullopt;
  }
  // A non-finite speed is replaced instead of rejecting the clip; zero and negative speeds are
  // kept.
  if (!std::isfinite(clip.speed)) clip.speed = 1;
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) {
      Log::Warning(here + ": tracks is not an array");
      return std::nullopt;
    }
    for (const nlohmann::json& t : j["tracks"]) {
      auto track = ReadTrack(t, clip.duration, here);
      if (!track) return std::nullopt;
      clip.tracks.push_back(std::move(*track));
    }
  }
  return clip;
}

}  // namespace plat
