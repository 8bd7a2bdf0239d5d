#pragma once
// A handle to one running tween and its fluent settings. Handles are cheap values: copy them,
// keep them in fields, call them after the tween has finished or was killed (every call on a
// stale handle is then a no-op). A handle must not outlive the TweenManager that issued it; the
// process-wide one (Tweens()) lives for the whole run.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/object.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/tween/easing.h"

namespace plat {

class TweenManager;

enum class LoopType {
  Restart,      // every loop plays start -> end
  Yoyo,         // forward, then backward; each direction counts as one loop
  Incremental,  // every loop continues from where the previous one ended
};

class Tween {
 public:
  Tween() = default;

  // Still scheduled: waiting for its delay, running or paused; false once finished or killed.
  bool IsActive() const;
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& other) const = default;

  // Settings. Each returns the handle so calls chain; settings that shape the start (delay,
  // speed base, relative, from) should be given before the tween's first update.
  Tween SetEase(Ease ease, float param = 0.0f) const;
  Tween SetEase(const Easing& easing) const;
  Tween SetEase(const math::Curve& curve) const;
  Tween SetDelay(float seconds) const;
  // loops: how many times to play (-1 endlessly).
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // The duration given at creation is a speed in units (degrees for rotations) per second.
  Tween SetSpeedBased(bool speedBased = true) const;
  // Advance with unscaled time (ignore the time scale).
  Tween SetUnscaled(bool unscaled = true) const;
  // The end value is an offset from the start value read when the tween starts.
  Tween SetRelative(bool relative = true) const;
  // The value holds angles in degrees (a float or Euler angles): each turns the shortest way,
  // its difference wrapped into [-180, 180].
  Tween SetShortestAngles(bool shortest = true) const;
  // The tween dies silently, with no callbacks, once this object is destroyed.
  Tween SetTarget(const Object& target) const;
  Tween SetTarget(std::shared_ptr<Life> life) const;
  // Start from this value instead of the current one (applied when the tween starts).
  Tween From(float value) const;
  Tween From(const Vec2& value) const;
  Tween From(const Vec3& value) const;
  Tween From(const Color& value) const;
  Tween From(const Quat& value) const;

  // Callbacks, on the main thread inside TweenManager::Update. Per update the setter runs, then
  // OnUpdate, then OnStepComplete for each loop that ended, then OnComplete once at the end.
  Tween OnUpdate(std::function<void()> callback) const;
  Tween OnStepComplete(std::function<void()> callback) const;
  Tween OnComplete(std::function<void()> callback) const;

  // Stops the tween. With complete, first jumps to the end value and calls OnComplete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  void Pause() const;
  void Play() const;

  // The duration of one loop (known after the start for speed-based tweens); 0 when stale.
  float Duration() const;
  int CompletedLoops() const;

 private:
  friend class TweenManager;
  Tween(TweenManager* manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  TweenManager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace plat
