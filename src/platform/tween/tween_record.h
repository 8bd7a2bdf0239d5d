#pragma once
// The pooled state of one tween. Internal to the tweening service: the game holds Tween handles.
// Values of every kind are kept packed in a Vec4 (float in x; Vec2 in xy; Vec3 in xyz; Color as
// rgba; Quat as xyzw) so that one record type serves them all.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace plat::tween_detail {

template <class T>
struct Access {
  std::function<T()> get;
  std::function<void(T)> set;
};

using AnyAccess = std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>,
                               Access<Color>, Access<Quat>>;

enum class ValueKind : uint8_t { Float, Vec2, Vec3, Color, Quat };

// How the value moves between start and end.
enum class PathKind : uint8_t {
  Line,       // start -> end (rotations along the shortest arc)
  Waypoints,  // start + offsets through `waypoints` (punches and shakes), back to start
};

enum class Phase : uint8_t { Free, Delayed, Running, Dead };

inline Vec4 Pack(float v) { return {v, 0, 0, 0}; }
inline Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0, 0}; }
inline Vec4 Pack(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
inline Vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Vec4 Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

template <class T>
T Unpack(const Vec4& v);
template <>
inline float Unpack<float>(const Vec4& v) { return v.x; }
template <>
inline Vec2 Unpack<Vec2>(const Vec4& v) { return {v.x, v.y}; }
template <>
inline Vec3 Unpack<Vec3>(const Vec4& v) { return {v.x, v.y, v.z}; }
template <>
inline Color Unpack<Color>(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
template <>
inline Quat Unpack<Quat>(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

struct TweenRecord {
  uint32_t generation = 1;
  Phase phase = Phase::Free;
  ValueKind kind = ValueKind::Float;
  PathKind path = PathKind::Line;
  LoopType loopType = LoopType::Restart;
  bool paused = false;
  bool unscaled = false;
  bool speedBased = false;
  bool relative = false;
  bool hasFrom = false;
  bool hasTarget = false;
  bool shortestAngles = false;

  float duration = 0;   // one loop; a speed until the start when speedBased
  float delay = 0;
  float delayElapsed = 0;
  float position = 0;   // seconds into the current loop
  int loops = 1;        // -1: endless
  int64_t completedLoops = 0;
  Easing ease;

  Vec4 start{0}, end{0}, change{0}, from{0};
  std::vector<Vec3> waypoints;  // Waypoints path: offsets from start, first and last zero

  AnyAccess access;
  std::shared_ptr<Life> life;
  std::function<void()> onUpdate, onStepComplete, onComplete;

  bool live() const { return phase == Phase::Delayed || phase == Phase::Running; }
  bool targetDead() const { return hasTarget && (!life || !life->alive); }
};

}  // namespace plat::tween_detail
