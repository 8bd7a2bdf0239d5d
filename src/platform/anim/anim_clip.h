#pragma once
// One animation state's clip: keyframed local position, rotation (Euler degrees) and scale of
// the animated object's children, found by path. Keys are in seconds from 0 to duration.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/curve.h"
#include "platform/math/types.h"

namespace plat {

class Transform;

enum class AnimProperty { LocalPosition, LocalRotation, LocalScale };

struct AnimTrack {
  std::string path;  // child path from the animated object ("" for the object itself)
  AnimProperty property = AnimProperty::LocalPosition;
  math::Curve x, y, z;

  Vec3 Evaluate(float seconds) const { return {x.Evaluate(seconds), y.Evaluate(seconds), z.Evaluate(seconds)}; }
  void Apply(Transform& target, float seconds) const;
};

struct AnimClip {
  std::string name;
  float duration = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;     // the state's own speed, multiplied with the animator's
  std::vector<AnimTrack> tracks;

  // The clip time of a normalised time: wrapped into the clip when looping (negative phases
  // start that far before the end), held at the first or last frame otherwise.
  float ClipTime(float normalizedTime) const;

  // Reads {"duration", "loop", "speed", "tracks": [...]} (format in docs/animation.md).
  // Logs what is wrong (with where) and returns nothing on malformed input.
  static std::optional<AnimClip> FromJson(const std::string& name, const nlohmann::json& json,
                                          const std::string& where);
};

}  // namespace plat
