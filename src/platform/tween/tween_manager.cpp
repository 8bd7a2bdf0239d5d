/*
 * Keeps tweens in reusable records and advances them once per frame. A handle holds an index and a
 * generation; Find accepts it only while both match a live record, which makes old handles
 * harmless. A record goes from Delayed through Begin to Running, then Dead, and Compact frees it
 * for the next Allocate. Values of all kinds travel as Vec4, so timing, looping and easing are
 * written once, and Access converts at the getter and setter. Callbacks may create or kill tweens
 * in mid-update, so Step checks for life after each one and removal waits until the loop is over.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"

namespace plat {

using tween_detail::Access;
using tween_detail::AnyAccess;
using tween_detail::Pack;
using tween_detail::PathKind;
using tween_detail::Phase;
using tween_detail::ValueKind;

namespace {

// Loops ended within one update that still get their own OnStepComplete call; more than this
// (a tiny duration against a long frame) are reported once each up to the cap.
constexpr int64_t kMaxStepCallbacksPerUpdate = 64;

// NaN, infinite and negative durations become 0, which ends a finite tween on its first step after
// the delay. Step relies on this before it divides by the duration.
float SafeDuration(float duration) { return std::isfinite(duration) && duration > 0 ? duration : 0.0f; }

// Calls a stored callback without letting the call destroy the function while it runs (a
// callback may replace its own slot through the handle).
void Invoke(std::function<void()>& slot) {
  if (!slot) return;
  // The move leaves the slot empty, so a callback set during the call is recognised below and
  // kept; otherwise the running one is put back for the next use.
  std::function<void()> running = std::move(slot);
  running();
  if (!slot) slot = std::move(running);
}

// Each leg takes an equal share of progress, whatever its length. With 5 points and progress 0.6,
// s is 2.4, so the result lies 40% along the third leg.
Vec3 OnWaypointPath(const std::vector<Vec3>& points, float progress) {
  if (points.size() < 2) return Vec3(0);
  // Eases that overshoot are cut off at the path's ends here; without the clamp the index could
  // leave the array.
  progress = math::Clamp01(progress);
  size_t segments = points.size() - 1;
  float s = progress * float(segments);
  // At progress 1, s equals the segment count; the cap keeps i + 1 in range and f = 1 gives the
  // last point.
  size_t i = std::min(size_t(s), segments - 1);
  float f = s - float(i);
  return points[i] + (points[i + 1] - points[i]) * f;
}

Vec3 RandomUnitVector(const std::function<float()>& rand01) {
  // A uniform height plus a uniform angle spreads directions evenly over the sphere; the max
  // guards the root against a tiny negative from rounding.
  float z = rand01() * 2.0f - 1.0f;
  float phi = rand01() * 2.0f * math::kPi;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec3 AnyPerpendicular(const Vec3& v) {
  // Crossing with an almost parallel axis would give a near-zero vector that cannot be normalized,
  // so steep directions use the other axis. Expects v to have unit length.
  Vec3 helper = std::fabs(v.y) < 0.9f ? axis::Up : axis::Right;
  return glm::normalize(glm::cross(v, helper));
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
  static TweenManager instance;
  return instance;
}

TweenManager& Tweens() { return TweenManager::Instance(); }

void TweenManager::SetRandomSource(std::function<float()> source) { random_ = std::move(source); }

float TweenManager::Random01() {
  float v = random_ ? random_() : Random::value();
  // Forces any source into [0, 1): NaN and negatives give 0, and 1 or more gives the largest float
  // below 1.
  if (!(v >= 0.0f)) return 0.0f;
  return v < 1.0f ? v : std::nextafter(1.0f, 0.0f);
}

// ---- creation ---------------------------------------------------------------------------

Tween TweenManager::Allocate(AnyAccess access, ValueKind kind, const Vec4& end, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    // The slot freed last is reused first. Its generation was raised on release, so handles to the
    // former tween do not match the new one.
    index = free_.back();
    free_.pop_back();
  } else {
    records_.emplace_back();
    index = uint32_t(records_.size() - 1);
  }
  Record& r = records_[index];
  // Reset everything but the generation and the waypoint storage (kept for reuse).
  uint32_t generation = r.generation;
  std::vector<Vec3> waypoints = std::move(r.waypoints);
  // Assigning a fresh record stops settings such as loops, target or callbacks from leaking in
  // from the former tween.
  r = Record{};
  r.generation = generation;
  r.waypoints = std::move(waypoints);
  r.waypoints.clear();

  // Even a tween without delay starts here: the getter is first called in Begin, leaving time for
  // the chained settings to be applied.
  r.phase = Phase::Delayed;
  r.kind = kind;
  r.access = std::move(access);
  r.end = end;
  r.duration = SafeDuration(duration);
  active_.push_back(index);
  return Tween(this, index, r.generation);
}

template <class T>
static bool HasBoth(const std::function<T()>& getter, const std::function<void(T)>& setter) {
  // With either function missing, the caller gets an empty handle on which every setting is a
  // no-op, so chained calls need no check.
  if (getter && setter) return true;
  Log::Warning("Tween: a tween needs both a getter and a setter; nothing started");
  return false;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
  if (!HasBoth(getter, setter)) return {};
  return Allocate(Access<float>{std::move(getter), std::move(setter)}, ValueKind::Float, Pack(end),
                  duration);
}

Tween TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                       const Vec2& end, float duration) {
  if (!HasBoth(getter, setter)) return {};
  return Allocate(Access<Vec2>{std::move(getter), std::move(setter)}, ValueKind::Vec2, Pack(end),
                  duration);
}

Tween TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       const Vec3& end, float duration) {
  if (!HasBoth(getter, setter)) return {};
  return Allocate(Access<Vec3>{std::move(getter), std::move(setter)}, ValueKind::Vec3, Pack(end),
                  duration);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter,
                       const Color& end, float duration) {
  if (!HasBoth(getter, setter)) return {};
  return Allocate(Access<Color>{std::move(getter), std::move(setter)}, ValueKind::Color, Pack(end),
                  duration);
}

Tween TweenManager::To(std::function<Quat()> getter, std::function<void(Quat)> setter,
                       const Quat& end, float duration) {
  if (!HasBoth(getter, setter)) return {};
  // Slerp expects unit quaternions, so the end is normalized on entry, as From does for the start.
  return Allocate(Access<Quat>{std::move(getter), std::move(setter)}, ValueKind::Quat,
                  Pack(math::Normalized(end)), duration);
}

Tween TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          const Vec3& punch, float duration, int vibrato, float elasticity) {
  if (!HasBoth(getter, setter)) return {};
  Tween handle = Allocate(Access<Vec3>{std::move(getter), std::move(setter)}, ValueKind::Vec3,
                          Vec4(0), duration);
  Record& r = records_[handle.index_];
  // The end value is unused on a waypoint path; ValueAt adds these offsets to the start value
  // instead.
  r.path = PathKind::Waypoints;
  int swings = std::max(vibrato, 0);
  elasticity = math::Clamp01(elasticity);
  // Out to the punch, then `swings` turning points of falling amplitude that alternate sides
  // (the far side scaled by elasticity), then home.
  r.waypoints.push_back(Vec3(0));
  r.waypoints.push_back(punch);
  for (int k = 1; k <= swings; ++k) {
    // With vibrato 2 and elasticity 1 the points are 0, P, -2/3 P, 1/3 P, 0. Elasticity 0 turns
    // the far-side points into 0, so the value never crosses the start.
    float amplitude = 1.0f - float(k) / float(swings + 1);
    float side = (k % 2 == 1) ? -elasticity : 1.0f;
    r.waypoints.push_back(punch * (amplitude * side));
  }
  r.waypoints.push_back(Vec3(0));
  return handle;
}

Tween TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          float duration, const Vec3& strength, int vibrato, float randomness,
                          bool fadeOut) {
  if (!HasBoth(getter, setter)) return {};
  Tween handle = Allocate(Access<Vec3>{std::move(getter), std::move(setter)}, ValueKind::Vec3,
                          Vec4(0), duration);
  Record& r = records_[handle.index_];
  r.path = PathKind::Waypoints;
  int count = std::max(vibrato, 1);
  // The range covers everything from swinging straight back (0) to any turn up to half a circle
  // either way (180).
  randomness = math::Clamp(randomness, 0.0f, 180.0f);
  auto rand01 = [this] { return Random01(); };
  Vec3 direction = RandomUnitVector(rand01);
  r.waypoints.push_back(Vec3(0));
  for (int k = 0; k < count; ++k) {
    // With fadeOut and vibrato 4 the amplitudes are 1, 0.75, 0.5 and 0.25; the closing zero point
    // then brings the value home.
    float amplitude = fadeOut ? 1.0f - float(k) / float(count) : 1.0f;
    r.waypoints.push_back(direction * strength * amplitude);
    // Swing back across the start, turned by up to `randomness` degrees about a random axis
    // across the current direction.
    Vec3 across = AnyPerpendicular(direction);
    // Spinning the perpendicular about the direction picks a random turning axis, so the swings do
    // not stay in one plane.
    across = math::AngleAxis(rand01() * 360.0f, direction) * across;
    float turn = (rand01() * 2.0f - 1.0f) * randomness;
    direction = glm::normalize(math::AngleAxis(turn, across) * -direction);
  }
  r.waypoints.push_back(Vec3(0));
  return handle;
}

// ---- values ------------------------------------------------------------------------------

Vec4 TweenManager::Read(const Record& r) const {
  return std::visit(
      [](const auto& a) -> Vec4 {
        // A released record holds monostate and has no getter to call.
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) {
          return Vec4(0);
        } else {
          return Pack(a.get());
        }
      },
      r.access);
}

void TweenManager::Write(Record& r, const Vec4& value) {
  std::visit(
      [&value](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
          using T = std::decay_t<decltype(a.get())>;
          a.set(tween_detail::Unpack<T>(value));
        }
      },
      r.access);
}

// Fixes start, end and duration at the moment the tween starts. The order matters: a relative end
// must be absolute before angles are wrapped, and both must be done before the change and the
// speed-based distance are taken.
void TweenManager::Begin(Record& r) {
  Vec4 current = Read(r);
  r.start = r.hasFrom ? r.from : current;
  r.phase = Phase::Running;
  r.position = 0;
  if (r.path == PathKind::Line) {
    if (r.kind == ValueKind::Quat) {
      Quat s = tween_detail::Unpack<Quat>(r.start);
      Quat e = tween_detail::Unpack<Quat>(r.end);
      // Multiplying on the right applies the offset in the start rotation's own axes.
      if (r.relative) r.end = Pack(math::Normalized(s * e));
    } else {
      if (r.relative) r.end = r.start + r.end;
      if (r.shortestAngles) {
        // Moves the end to the equivalent angle nearest the start: 350 to 10 becomes 350 to 370, a
        // change of 20.
        for (int i = 0; i < 4; ++i) r.end[i] = r.start[i] + math::DeltaAngle(r.start[i], r.end[i]);
      }
    }
    r.change = r.end - r.start;
    if (r.speedBased) {
      float distance = r.kind == ValueKind::Quat
                           ? math::Angle(tween_detail::Unpack<Quat>(r.start),
                                         tween_detail::Unpack<Quat>(r.end))
                           : glm::length(r.change);
      // Until now duration held the speed. A move by (3, 4, 0) at speed 10 covers 5 units and so
      // lasts 0.5 seconds. Waypoint paths skip this block and keep their duration as a time.
      float speed = r.duration;
      if (speed <= 0.0f) {
        Log::Warning("Tween: a speed-based tween needs a positive speed; it ends at once");
        r.duration = 0;
      } else {
        r.duration = distance / speed;
      }
    }
  }
  // Applied only now, so during a delay the property keeps its current value. The setter may kill
  // the tween, which is why callers check live() after Begin.
  if (r.hasFrom) Write(r, r.start);
}

Vec4 TweenManager::ValueAt(const Record& r, int64_t loopIndex, float fraction) const {
  bool backward = r.loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
  // A backward loop runs the same curve in reverse, so an ease-out going forward becomes an
  // ease-in coming back.
  float eased = r.ease(backward ? 1.0f - fraction : fraction);
  if (r.path == PathKind::Waypoints) return r.start + Pack(OnWaypointPath(r.waypoints, eased));
  if (r.kind == ValueKind::Quat) {
    Quat q = glm::slerp(tween_detail::Unpack<Quat>(r.start), tween_detail::Unpack<Quat>(r.end),
                        eased);
    return Pack(math::Normalized(q));
  }
  Vec4 base = r.start;
  // With start 0, change 10 and loop index 2 the base is 20, and the loop runs from 20 to 30.
  if (r.loopType == LoopType::Incremental) base += r.change * float(loopIndex);
  return base + r.change * eased;
}

// Where a completed tween rests depends on its last loop: a Yoyo of 2 loops ends at the start, and
// an Incremental of 3 loops over 10 ends 30 further on. An endless tween uses the end of its
// current loop.
Vec4 TweenManager::FinalValue(const Record& r) const {
  if (r.loops < 0) return ValueAt(r, r.completedLoops, 1.0f);
  return ValueAt(r, std::max(r.loops, 1) - 1, 1.0f);
}

// ---- the frame -----------------------------------------------------------------------------

void TweenManager::Update(float dt, float unscaledDt) {
  // A nested update would advance tweens twice in a frame and compact the list the outer loop is
  // walking.
  if (updating_) {
    Log::Warning("Tween: Update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;
  // Tweens created by callbacks during this loop sit past `count` and wait for the next frame.
  size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    Step(index, records_[index].unscaled ? unscaledDt : dt);
  }
  updating_ = false;
  // Dead records stay in active_ until here, so indices remain steady during the loop.
  Compact();
}

void TweenManager::Step(uint32_t index, float dt) {
  Record& r = records_[index];
  if (!r.live()) return;
  if (r.targetDead()) {
    r.phase = Phase::Dead;
    return;
  }
  if (r.paused) return;
  // Negative and NaN times count as no time passed, so a tween never runs backwards.
  if (!(dt >= 0.0f)) dt = 0.0f;

  if (r.phase == Phase::Delayed) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay) return;
    // Time beyond the delay goes into the first loop: with a delay of 0.5 and 0.53 elapsed, the
    // tween starts 0.03 seconds in.
    dt = r.delayElapsed - r.delay;
    Begin(r);
    if (!r.live()) return;
  }

  int64_t loopsEnded = 0;
  bool finished = false;
  if (r.duration <= 0.0f) {
    if (r.loops < 0) {
      // An endless zero-length tween ends one loop per update instead of spinning forever.
      loopsEnded = 1;
      r.completedLoops++;
    } else {
      finished = true;
      // Loops not yet reported all end at once, so completedLoops and the step callbacks still add
      // up.
      loopsEnded = std::max(r.loops, 1) - r.completedLoops;
      r.completedLoops = std::max(r.loops, 1);
    }
  } else {
    // One long frame may cross several loops. With duration 0.5, position 0.4 and dt 0.7 the total
    // is 1.1: two loops end and the third stands at 0.1.
    double total = double(r.position) + double(dt);
    int64_t crossed = int64_t(std::floor(total / r.duration));
    int64_t remaining = r.loops < 0 ? INT64_MAX : int64_t(std::max(r.loops, 1)) - r.completedLoops;
    if (crossed >= remaining) {
      finished = true;
      loopsEnded = remaining;
      r.completedLoops += remaining;
      r.position = r.duration;
    } else {
      loopsEnded = crossed;
      r.completedLoops += crossed;
      r.position = float(total - double(crossed) * r.duration);
    }
  }

  Vec4 value;
  if (finished) {
    value = FinalValue(r);
  } else if (r.duration <= 0.0f) {
    // The count was raised just above, so the loop that ended is one less.
    value = ValueAt(r, r.completedLoops - 1, 1.0f);
  } else {
    value = ValueAt(r, r.completedLoops, r.position / r.duration);
  }
  Write(r, value);
  // The setter is outside code: it may kill this tween or destroy its target, and then no callback
  // may follow.
  if (!r.live() || r.targetDead()) return;
  Invoke(r.onUpdate);
  if (!r.live()) return;
  // Only the callbacks are capped; completedLoops already includes each loop that ended.
  for (int64_t k = 0; k < std::min(loopsEnded, kMaxStepCallbacksPerUpdate); ++k) {
    Invoke(r.onStepComplete);
    if (!r.live()) return;
  }
  if (finished) {
    // Marked before the call, so inside OnComplete the handle is already inactive and killing it
    // does nothing.
    r.phase = Phase::Dead;
    Invoke(r.onComplete);
  }
}

// Leaves the record in active_ for a later Compact. Completing writes the final value and calls
// OnComplete, but neither OnUpdate nor OnStepComplete. A tween whose target is gone dies quietly
// even when asked to complete.
void TweenManager::KillRecord(uint32_t index, bool complete) {
  Record& r = records_[index];
  if (!r.live()) return;
  if (!complete || r.targetDead()) {
    r.phase = Phase::Dead;
    return;
  }
  if (r.phase == Phase::Delayed) {
    // A tween still waiting has no start value or change yet, and FinalValue needs them.
    Begin(r);
    if (!r.live()) return;
  }
  Write(r, FinalValue(r));
  if (!r.live()) return;
  // Dead before the callback, so a completion handler that kills or restarts cannot recurse.
  r.phase = Phase::Dead;
  Invoke(r.onComplete);
}

void TweenManager::Release(uint32_t index) {
  Record& r = records_[index];
  // Invalidates every handle to this tween before the slot can be handed out again.
  r.generation++;
  r.phase = Phase::Free;
  // Drops the getter, setter and callbacks now, so whatever they captured is not held until the
  // slot is reused.
  r.access = std::monostate{};
  r.onUpdate = nullptr;
  r.onStepComplete = nullptr;
  r.onComplete = nullptr;
  r.life.reset();
  r.ease = Easing{};
  r.waypoints.clear();
  free_.push_back(index);
}

void TweenManager::Compact() {
  // Moves survivors forward in place, which keeps the order in which tweens are stepped.
  size_t kept = 0;
  for (uint32_t index : active_) {
    if (records_[index].phase == Phase::Dead) {
      Release(index);
    } else {
      active_[kept++] = index;
    }
  }
  active_.resize(kept);
}

int TweenManager::KillTarget(const Life* life, bool complete) {
  if (life == nullptr) return 0;
  int killed = 0;
  // Fixing the count leaves out tweens that completion callbacks add while this runs.
  size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    const Record& r = records_[index];
    // Comparing addresses is enough: the record shares ownership of the Life, so its address
    // cannot be reused meanwhile.
    if (r.live() && r.hasTarget && r.life.get() == life) {
      KillRecord(index, complete);
      ++killed;
    }
  }
  // During an update the frame loop is still walking active_, so removal is left to its own
  // Compact.
  if (!updating_) Compact();
  return killed;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
  return KillTarget(target.life().get(), complete);
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = active_[i];
    if (records_[index].live()) {
      KillRecord(index, complete);
      ++killed;
    }
  }
  if (!updating_) Compact();
  return killed;
}

// Ends everything without writing values or running callbacks, unlike KillAll with complete.
void TweenManager::Clear() {
  for (uint32_t index : active_) {
    if (records_[index].live()) records_[index].phase = Phase::Dead;
  }
  if (!updating_) Compact();
}

int TweenManager::ActiveCount() const {
  int n = 0;
  // Dead records may still be listed until the next Compact, so the list's size would count too
  // many.
  for (uint32_t index : active_) n += records_[index].live() ? 1 : 0;
  return n;
}

int TweenManager::CountOfTarget(const Object& target) const {
  const Life* life = target.life().get();
  int n = 0;
  for (uint32_t index : active_) {
    const Record& r = records_[index];
    if (r.live() && r.hasTarget && r.life.get() == life) ++n;
  }
  return n;
}

TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) {
  if (index >= records_.size()) return nullptr;
  Record& r = records_[index];
  // All three checks are needed: the index may be out of range, the slot may serve a newer tween,
  // or the tween may be dead but not yet released.
  return (r.generation == generation && r.live()) ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) const {
  if (index >= records_.size()) return nullptr;
  const Record& r = records_[index];
  return (r.generation == generation && r.live()) ? &r : nullptr;
}

// ---- the handle ------------------------------------------------------------------------------

namespace {
// Gives the settings one form: change the record if the handle is current, do nothing if not, and
// return the handle for chaining. The setters can be const because they change the record, not the
// handle.
template <class Fn>
Tween Modify(const Tween& self, TweenManager::Record* r, Fn&& fn) {
  if (r) fn(*r);
  return self;
}
}  // namespace

#define PLAT_TWEEN_RECORD() (manager_ ? manager_->Find(index_, generation_) : nullptr)

bool Tween::IsActive() const { return PLAT_TWEEN_RECORD() != nullptr; }

bool Tween::IsPlaying() const {
  auto* r = PLAT_TWEEN_RECORD();
  return r && !r->paused;
}

Tween Tween::SetEase(Ease ease, float param) const { return SetEase(Easing(ease, param)); }

Tween Tween::SetEase(const Easing& easing) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.ease = easing; });
}

Tween Tween::SetEase(const math::Curve& curve) const {
  auto* r = PLAT_TWEEN_RECORD();
  // The curve is copied into shared storage, so the caller's object need not outlive the tween.
  if (r) r->ease = Easing(std::make_shared<const math::Curve>(curve));
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) {
    r.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) {
    // Any negative count means endless, and 0 is raised to 1, so a tween plays at least once.
    r.loops = loops < 0 ? -1 : std::max(loops, 1);
    r.loopType = type;
  });
}

Tween Tween::SetSpeedBased(bool speedBased) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.speedBased = speedBased; });
}

Tween Tween::SetUnscaled(bool unscaled) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.unscaled = unscaled; });
}

Tween Tween::SetRelative(bool relative) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.relative = relative; });
}

Tween Tween::SetShortestAngles(bool shortest) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.shortestAngles = shortest; });
}

Tween Tween::SetTarget(const Object& target) const { return SetTarget(target.life()); }

Tween Tween::SetTarget(std::shared_ptr<Life> life) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) {
    // Set before the move below empties life. A null life unties the tween from any former target.
    r.hasTarget = life != nullptr;
    r.life = std::move(life);
  });
}

namespace {
Tween SetFromPacked(const Tween& self, TweenManager::Record* r, ValueKind kind, const Vec4& v) {
  if (!r) return self;
  // The packed Vec4 does not tell its type, so a mismatched value would be unpacked as something
  // else.
  if (r->kind != kind) {
    Log::Warning("Tween: From() value of the wrong kind; ignored");
    return self;
  }
  r->from = v;
  r->hasFrom = true;
  return self;
}
}  // namespace

Tween Tween::From(float v) const { return SetFromPacked(*this, PLAT_TWEEN_RECORD(), ValueKind::Float, Pack(v)); }
Tween Tween::From(const Vec2& v) const { return SetFromPacked(*this, PLAT_TWEEN_RECORD(), ValueKind::Vec2, Pack(v)); }
Tween Tween::From(const Vec3& v) const { return SetFromPacked(*this, PLAT_TWEEN_RECORD(), ValueKind::Vec3, Pack(v)); }
Tween Tween::From(const Color& v) const { return SetFromPacked(*this, PLAT_TWEEN_RECORD(), ValueKind::Color, Pack(v)); }
Tween Tween::From(const Quat& v) const {
  return SetFromPacked(*this, PLAT_TWEEN_RECORD(), ValueKind::Quat, Pack(math::Normalized(v)));
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.onUpdate = std::move(callback); });
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.onStepComplete = std::move(callback); });
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  return Modify(*this, PLAT_TWEEN_RECORD(), [&](auto& r) { r.onComplete = std::move(callback); });
}

void Tween::Kill(bool complete) const {
  if (!PLAT_TWEEN_RECORD()) return;
  manager_->KillRecord(index_, complete);
}

void Tween::Pause() const {
  if (auto* r = PLAT_TWEEN_RECORD()) r->paused = true;
}

void Tween::Play() const {
  if (auto* r = PLAT_TWEEN_RECORD()) r->paused = false;
}

float Tween::Duration() const {
  auto* r = PLAT_TWEEN_RECORD();
  // Before a speed-based tween starts, this still returns the speed it was given.
  return r ? r->duration : 0.0f;
}

int Tween::CompletedLoops() const {
  auto* r = PLAT_TWEEN_RECORD();
  // The count is capped at the largest int, since an endless tween can pass it.
  return r ? int(std::min<int64_t>(r->completedLoops, INT32_MAX)) : 0;
}

#undef PLAT_TWEEN_RECORD

}  // namespace plat
