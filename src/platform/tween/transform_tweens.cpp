/*
 * Builds tweens that read and write one property of a transform. Each Do function picks an
 * accessor type and hands it to a template helper, which passes it to the shared tween manager as
 * both getter and setter and then binds the new tween to the transform's object. The getter runs
 * when the tween starts, not when it is created, so a delayed tween begins from the value found
 * then. Each tween writes absolute values, so two running on the same property overwrite each
 * other and the one stepped last shows.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/core/game_object.h"
#include "platform/math/rotation.h"

namespace plat {
namespace {

// Ties the tween to the transform's object so it never touches a destroyed transform.
Tween Bind(Transform& transform, Tween tween) {
  // A transform without an object gives an untied tween; the caller must then keep the transform
  // alive or kill the tween through its handle.
  if (GameObject* owner = transform.gameObject()) tween.SetTarget(*owner);
  return tween;
}

// The accessors share one shape: the call without arguments reads, the call with a value writes.
// They hold a bare pointer, which stays usable only as long as the transform does; Bind covers
// that by ending the tween with the object.
struct LocalPosition {
  Transform* t;
  Vec3 operator()() const { return t->localPosition(); }
  void operator()(Vec3 v) const { t->SetLocalPosition(v); }
};
struct WorldPosition {
  Transform* t;
  Vec3 operator()() const { return t->position(); }
  void operator()(Vec3 v) const { t->SetPosition(v); }
};
// Works on Euler angles in degrees as plain numbers, so a tween can pass through more than a full
// turn, which a quaternion cannot express.
struct LocalEuler {
  Transform* t;
  Vec3 operator()() const { return t->localEulerAngles(); }
  void operator()(Vec3 v) const { t->SetLocalEulerAngles(v); }
};
struct WorldEuler {
  Transform* t;
  Vec3 operator()() const { return t->eulerAngles(); }
  void operator()(Vec3 v) const { t->SetEulerAngles(v); }
};
struct LocalScale {
  Transform* t;
  Vec3 operator()() const { return t->localScale(); }
  void operator()(Vec3 v) const { t->SetLocalScale(v); }
};
// Quaternion accessors make the manager interpolate by slerp rather than component by component.
struct WorldRotation {
  Transform* t;
  Quat operator()() const { return t->rotation(); }
  void operator()(Quat q) const { t->SetRotation(q); }
};
struct LocalRotation {
  Transform* t;
  Quat operator()() const { return t->localRotation(); }
  void operator()(Quat q) const { t->SetLocalRotation(q); }
};

// One accessor object serves as both getter and setter.
template <class A>
Tween Vec3To(Transform& transform, const Vec3& end, float duration) {
  // The two std::function signatures select the matching overload, and each stores its own copy of
  // the small accessor, so the local may go out of scope.
  A a{&transform};
  return Bind(transform, Tweens().To(std::function<Vec3()>(a), std::function<void(Vec3)>(a), end,
                                     duration));
}

template <class A>
Tween QuatTo(Transform& transform, const Quat& end, float duration) {
  A a{&transform};
  return Bind(transform, Tweens().To(std::function<Quat()>(a), std::function<void(Quat)>(a), end,
                                     duration));
}

// Takes no end value: the manager adds a path of offsets to the start value, and the path returns
// to zero.
template <class A>
Tween PunchOf(Transform& transform, const Vec3& punch, float duration, int vibrato,
              float elasticity) {
  A a{&transform};
  return Bind(transform, Tweens().Punch(std::function<Vec3()>(a), std::function<void(Vec3)>(a),
                                        punch, duration, vibrato, elasticity));
}

// The random directions are drawn here, at creation, not while the shake plays.
template <class A>
Tween ShakeOf(Transform& transform, float duration, const Vec3& strength, int vibrato,
              float randomness, bool fadeOut) {
  A a{&transform};
  return Bind(transform, Tweens().Shake(std::function<Vec3()>(a), std::function<void(Vec3)>(a),
                                        duration, strength, vibrato, randomness, fadeOut));
}

}  // namespace

Tween DoMove(Transform& t, const Vec3& end, float duration) {
  return Vec3To<WorldPosition>(t, end, duration);
}

Tween DoLocalMove(Transform& t, const Vec3& end, float duration) {
  return Vec3To<LocalPosition>(t, end, duration);
}

Tween DoRotate(Transform& t, const Quat& end, float duration) {
  return QuatTo<WorldRotation>(t, end, duration);
}

Tween DoRotate(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
  // The quaternion path loses whole turns: (0, 720, 0) is the same rotation as none, so only
  // ByEuler can spin. From 0 to (0, 350, 0) it turns 10 degrees backwards.
  if (mode == RotateMode::ByEuler) return Vec3To<WorldEuler>(t, endEuler, duration);
  return QuatTo<WorldRotation>(t, math::FromEuler(endEuler), duration);
}

Tween DoLocalRotate(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
  Tween tween = Vec3To<LocalEuler>(t, endEuler, duration);
  // Unlike the world version, Shortest stays on Euler angles and wraps each axis by itself. From y
  // = 350 to 10 it runs up to 370 instead of back through 340 degrees.
  if (mode == RotateMode::Shortest) tween.SetShortestAngles();
  return tween;
}

Tween DoLocalRotate(Transform& t, const Quat& end, float duration) {
  return QuatTo<LocalRotation>(t, end, duration);
}

Tween DoScale(Transform& t, const Vec3& end, float duration) {
  return Vec3To<LocalScale>(t, end, duration);
}

// Vec3(end) repeats the number on all three axes.
Tween DoScale(Transform& t, float end, float duration) { return DoScale(t, Vec3(end), duration); }

Tween DoPunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                      float elasticity) {
  return PunchOf<LocalPosition>(t, punch, duration, vibrato, elasticity);
}

Tween DoPunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato,
                      float elasticity) {
  // The punch is in degrees on each local Euler axis, added to the angles read at the start.
  return PunchOf<LocalEuler>(t, punch, duration, vibrato, elasticity);
}

Tween DoPunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                   float elasticity) {
  return PunchOf<LocalScale>(t, punch, duration, vibrato, elasticity);
}

Tween DoShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                      float randomness, bool fadeOut) {
  return ShakeOf<LocalPosition>(t, duration, strength, vibrato, randomness, fadeOut);
}

Tween DoShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato,
                      float randomness, bool fadeOut) {
  return ShakeOf<LocalEuler>(t, duration, strength, vibrato, randomness, fadeOut);
}

Tween DoShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato,
                   float randomness, bool fadeOut) {
  return ShakeOf<LocalScale>(t, duration, strength, vibrato, randomness, fadeOut);
}

Tween DoShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
  // Vec3(strength) fills each axis and selects the per-axis overload, so this does not call
  // itself.
  return DoShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween DoShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
  return DoShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween DoShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
  return DoShakeScale(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

int DoKill(Transform& t, bool complete) {
  GameObject* owner = t.gameObject();
  // With complete set, live tweens jump to their end values and run OnComplete before this
  // returns.
  return owner ? Tweens().KillTarget(*owner, complete) : 0;
}

}  // namespace plat
