#pragma once
// Tweens of a scene object's transform on the process-wide tweening service. Every one is tied
// to the object's life: once the object is destroyed its tweens stop silently. DoKill stops all
// tweens of the object (also the ones made with the generic API and SetTarget(object)).
#include "platform/core/transform.h"
#include "platform/tween/tween_manager.h"

namespace plat {

enum class RotateMode {
  Shortest,  // the shortest way round
  ByEuler,   // each Euler angle moves from its current reading to the given value, unwrapped
};

// World and local position.
Tween DoMove(Transform& transform, const Vec3& end, float duration);
Tween DoLocalMove(Transform& transform, const Vec3& end, float duration);

// World rotation. Shortest turns along the shortest arc; ByEuler moves the world Euler angles.
Tween DoRotate(Transform& transform, const Quat& end, float duration);
Tween DoRotate(Transform& transform, const Vec3& endEuler, float duration,
               RotateMode mode = RotateMode::Shortest);
// Local rotation. ByEuler (the default) moves the local Euler angles component by component, so
// (0, 720, 0) spins twice; Shortest wraps each angle's difference into [-180, 180].
Tween DoLocalRotate(Transform& transform, const Vec3& endEuler, float duration,
                    RotateMode mode = RotateMode::ByEuler);
Tween DoLocalRotate(Transform& transform, const Quat& end, float duration);

// Local scale.
Tween DoScale(Transform& transform, const Vec3& end, float duration);
Tween DoScale(Transform& transform, float end, float duration);

// Punches of local position, local Euler angles (degrees) and local scale; each ends exactly
// where it started.
Tween DoPunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DoPunchRotation(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DoPunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);

// Shakes of local position, local Euler angles (degrees) and local scale; strength per axis.
Tween DoShakePosition(Transform& transform, float duration, const Vec3& strength,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeRotation(Transform& transform, float duration, const Vec3& strength,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeScale(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
// The same strength on every axis.
Tween DoShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeRotation(Transform& transform, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeScale(Transform& transform, float duration, float strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

// Kills every tween of the transform's object; returns how many.
int DoKill(Transform& transform, bool complete = false);

}  // namespace plat
