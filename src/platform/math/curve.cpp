/*
 * Builds keyframe curves from points, finished keys or JSON, and evaluates them at a time.
 * Building sorts the keys by time before tangents are chosen, because AssignTangents takes slopes
 * from neighbours in the array. Evaluate needs the same order for its binary search. Keys handed
 * to the constructor with their own tangents keep them.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace plat::math {
namespace {

float Slope(const Keyframe& a, const Keyframe& b) {
  float dt = b.time - a.time;
  // Two keys at the same time give slope 0 instead of a division by zero.
  return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Fills the tangents of keys[i] for the keys whose flags say they need one.
void AssignTangents(std::vector<Keyframe>& keys, const std::vector<bool>& needsTangent,
                    TangentMode mode) {
  size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    if (!needsTangent[i]) continue;
    Keyframe& k = keys[i];
    bool hasPrev = i > 0, hasNext = i + 1 < n;
    switch (mode) {
      case TangentMode::Flat:
        k.inTangent = k.outTangent = 0.0f;
        break;
      case TangentMode::Linear:
        // An end key borrows the slope of its one neighbour for both sides. With keys (0, 0), (1,
        // 2), (3, 3) the middle key gets 2 in and 0.5 out.
        k.inTangent = hasPrev ? Slope(keys[i - 1], k) : (hasNext ? Slope(k, keys[i + 1]) : 0.0f);
        k.outTangent = hasNext ? Slope(k, keys[i + 1]) : k.inTangent;
        break;
      case TangentMode::Auto:
        // For the same three keys the middle slope is (3 - 0) / (3 - 0) = 1 on both sides.
        k.inTangent = k.outTangent =
            (hasPrev && hasNext) ? Slope(keys[i - 1], keys[i + 1]) : 0.0f;
        break;
    }
  }
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<float>();
  // A non-finite number is already in out when this returns false. FromJson overwrites such a
  // tangent, either from the other side or through AssignTangents.
  return std::isfinite(out);
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

Curve::Curve(std::initializer_list<std::pair<float, float>> points, TangentMode mode)
    : Curve(FromPoints(std::vector<std::pair<float, float>>(points), mode)) {}

Curve Curve::FromPoints(const std::vector<std::pair<float, float>>& points, TangentMode mode) {
  Curve curve;
  for (auto [t, v] : points) curve.keys_.push_back({t, v, 0.0f, 0.0f});
  curve.SortKeys();
  AssignTangents(curve.keys_, std::vector<bool>(curve.keys_.size(), true), mode);
  return curve;
}

Curve Curve::Linear01() { return FromPoints({{0.0f, 0.0f}, {1.0f, 1.0f}}, TangentMode::Linear); }

void Curve::SortKeys() {
  // Stable, so keys at equal times keep their given order. Inside the curve's range such a pair
  // makes a jump: the curve arrives at the first value and leaves from the last.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

std::optional<Curve> Curve::FromJson(const nlohmann::json& json) {
  if (!json.is_array()) {
    Log::Warning("Curve: expected an array of keys");
    return std::nullopt;
  }
  // The flag travels with its key through the sort below, so it still matches when the two are
  // split into separate arrays.
  struct Entry {
    Keyframe key;
    bool needsTangent;
  };
  std::vector<Entry> entries;
  for (const auto& item : json) {
    Entry e{{}, true};
    if (item.is_array()) {
      if (item.size() != 2 || !item[0].is_number() || !item[1].is_number()) {
        Log::Warning("Curve: a key pair must be [time, value]");
        return std::nullopt;
      }
      e.key.time = item[0].get<float>();
      e.key.value = item[1].get<float>();
      if (!std::isfinite(e.key.time) || !std::isfinite(e.key.value)) {
        Log::Warning("Curve: key values must be finite");
        return std::nullopt;
      }
    } else if (item.is_object()) {
      if (!ReadNumber(item, "t", e.key.time) || !ReadNumber(item, "v", e.key.value)) {
        Log::Warning("Curve: a key object needs numeric \"t\" and \"v\"");
        return std::nullopt;
      }
      bool hasIn = ReadNumber(item, "in", e.key.inTangent);
      bool hasOut = ReadNumber(item, "out", e.key.outTangent);
      // One given tangent serves both sides; a key with neither is left for AssignTangents.
      if (hasIn && !hasOut) e.key.outTangent = e.key.inTangent;
      if (hasOut && !hasIn) e.key.inTangent = e.key.outTangent;
      e.needsTangent = !hasIn && !hasOut;
    } else {
      Log::Warning("Curve: a key must be [time, value] or an object");
      return std::nullopt;
    }
    entries.push_back(e);
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.key.time < b.key.time; });
  Curve curve;
  std::vector<bool> needs;
  for (const auto& e : entries) {
    curve.keys_.push_back(e.key);
    needs.push_back(e.needsTangent);
  }
  AssignTangents(curve.keys_, needs, TangentMode::Auto);
  return curve;
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // These two returns leave the search below with times between the ends, where a key exists on
  // both sides.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after time; the segment is [next - 1, next].
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. Keys (0,
  // 0) and (2, 4) with tangents 2 at time 0.5 give s = 0.25 and 0.5625 + 0.625 - 0.1875 = 1, on
  // the straight line.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace plat::math
