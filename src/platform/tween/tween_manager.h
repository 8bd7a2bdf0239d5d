#pragma once
// The tweening service. One process-wide instance (Tweens()) is advanced by the frame loop once
// per frame, after the updates and timed sequences; tests make private instances. Records are
// pooled and reused, so a steady stream of tweens allocates nothing per frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_record.h"

namespace plat {

class TweenManager : public EngineSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Instance();

  // Advances every tween: scaled ones by dt, unscaled ones by unscaledDt. Tweens created during
  // this call (from callbacks) first move in the next call.
  void Update(float dt, float unscaledDt);
  // EngineSystem: the frame loop's slot after the updates and timed sequences.
  void AfterTimedSequences(float dt, float unscaledDt) override { Update(dt, unscaledDt); }

  // A value through a getter and a setter, from its value at the start to end.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
           float duration);
  Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& end,
           float duration);
  Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& end,
           float duration);
  Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end,
           float duration);
  // Rotations turn along the shortest arc.
  Tween To(std::function<Quat()> getter, std::function<void(Quat)> setter, const Quat& end,
           float duration);

  // From the start value toward start + punch, then `vibrato` swings back and forth around the
  // start with falling amplitude, ending exactly at the start. elasticity 0 keeps every swing on
  // the punch's side; 1 lets them go as far to the other side.
  Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& punch,
              float duration, int vibrato = 10, float elasticity = 1.0f);
  // `vibrato` random offsets of up to `strength` (per axis) from the start value, each new
  // direction swinging back across the start turned by up to `randomness` degrees, shrinking
  // toward the end when fadeOut; ends exactly at the start.
  Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
              const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
              bool fadeOut = true);

  // Kills every tween of the target (or all). Returns how many were killed.
  int KillTarget(const Object& target, bool complete = false);
  int KillTarget(const Life* life, bool complete = false);
  int KillAll(bool complete = false);
  // Drops every tween without callbacks and releases the pool's contents.
  void Clear();

  int ActiveCount() const;
  // Records ever allocated (live plus pooled for reuse); steady use keeps this flat.
  int PoolSize() const { return int(records_.size()); }
  int CountOfTarget(const Object& target) const;

  // Random draws in [0, 1) for shakes. The default uses the engine's seedable random source.
  void SetRandomSource(std::function<float()> source);

 // The pooled record behind a handle (internal to the service).
  using Record = tween_detail::TweenRecord;

 private:
  friend class Tween;

  Record* Find(uint32_t index, uint32_t generation);
  const Record* Find(uint32_t index, uint32_t generation) const;
  Tween Allocate(tween_detail::AnyAccess access, tween_detail::ValueKind kind, const Vec4& end,
                 float duration);
  void Step(uint32_t index, float dt);
  void Begin(Record& r);
  Vec4 ValueAt(const Record& r, int64_t loopIndex, float fraction) const;
  Vec4 FinalValue(const Record& r) const;
  Vec4 Read(const Record& r) const;
  void Write(Record& r, const Vec4& value);
  void KillRecord(uint32_t index, bool complete);
  void Release(uint32_t index);
  void Compact();
  float Random01();

  std::deque<Record> records_;     // stable addresses: callbacks may create tweens
  std::vector<uint32_t> active_;   // indices in creation order
  std::vector<uint32_t> free_;
  std::function<float()> random_;
  bool updating_ = false;
};

// The process-wide tweening service.
TweenManager& Tweens();

}  // namespace plat
