/*
 * Builds quaternions from Euler angles, axes and directions, and measures or steps between them.
 * Callers pass and receive degrees, while the trigonometry works in radians. Axes and directions
 * too short to normalise give the identity instead of a division by almost zero. RotateTowards
 * takes its step size from Angle.
 */
#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace plat::math {
namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative remainder such as -0.000001 rounds to exactly 360 after the addition; this
  // brings it back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Quat AngleAxis(float angleDegrees, const Vec3& axisDir) {
  float len = glm::length(axisDir);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(angleDegrees * kDeg2Rad, axisDir / len);
}

Quat FromEuler(float x, float y, float z) {
  return AngleAxis(y, axis::Up) * AngleAxis(x, axis::Right) * AngleAxis(z, axis::Forward);
}

Quat FromEuler(const Vec3& e) { return FromEuler(e.x, e.y, e.z); }

Vec3 ToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // R = Ry(yaw) * Rx(pitch) * Rz(roll); element m[2][1] (row 1, column 2) is -sin(pitch).
  Mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sinPitch = -m[2][1];
  // Rounding can push the element just past 1, where asin would return NaN.
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch, yaw, roll;
  // Holds up to about 89.74 degrees of pitch. Nearer the pole m[2][0] and m[2][2] both shrink
  // toward zero, and a yaw read from them would be mostly rounding error.
  if (std::fabs(sinPitch) < 0.99999f) {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    pitch = sinPitch > 0 ? 1.5707963267948966f : -1.5707963267948966f;
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float fl = glm::length(forward);
  if (fl < 1e-9f) return Identity();
  Vec3 f = forward / fl;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Up is parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.99f ? axis::Up : axis::Right, f);
  }
  r = glm::normalize(r);
  // f and r are perpendicular unit vectors, so u already has length 1.
  Vec3 u = glm::cross(f, r);
  Mat3 m(r, u, f);  // columns: local x, y, z in world space
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return Identity();
  Vec3 a = from / lf, b = to / lt;
  float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return Identity();
  // Opposite directions have no usable cross product, so this makes a half turn about some
  // perpendicular axis, using Up when a lies along Right.
  if (d < -0.999999f) {
    Vec3 ortho = glm::cross(axis::Right, a);
    if (glm::length(ortho) < 1e-6f) ortho = glm::cross(axis::Up, a);
    return glm::angleAxis(3.14159265358979f, glm::normalize(ortho));
  }
  return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation; the absolute value makes them measure as equal.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // Rotations closer than about 0.16 degrees count as equal, and RotateTowards then returns its
  // target exactly.
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Normalized(const Quat& q) {
  float l = glm::length(q);
  return l < 1e-12f ? Identity() : q / l;
}

}  // namespace plat::math
