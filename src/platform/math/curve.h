#pragma once
// A keyframe curve: cubic Hermite segments between keys, held flat at the first and last value
// outside the keys' time range.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace plat::math {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

// How tangents are chosen for keys given only as (time, value).
enum class TangentMode {
  Auto,    // smooth: the slope between the neighbours; flat at the ends
  Flat,    // zero slope everywhere
  Linear,  // the slope of the straight line to each neighbour
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  Curve(std::initializer_list<std::pair<float, float>> points, TangentMode mode = TangentMode::Auto);
  static Curve FromPoints(const std::vector<std::pair<float, float>>& points,
                          TangentMode mode = TangentMode::Auto);

  // Reads an array of [t, v] pairs or of objects {"t", "v", "in", "out"} (tangents optional,
  // chosen smooth when missing). Logs a warning and returns nothing on malformed input.
  static std::optional<Curve> FromJson(const nlohmann::json& json);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // The straight line from (0, 0) to (1, 1), the neutral easing curve.
  static Curve Linear01();

 private:
  void SortKeys();
  std::vector<Keyframe> keys_;
};

}  // namespace plat::math
