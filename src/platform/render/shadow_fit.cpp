#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"

namespace plat {

ShadowSphere ViewSliceSphere(const Camera& camera, float distance) {
  const float n = camera.nearClipPlane;
  const float f = std::max(n + 0.01f, std::min(camera.farClipPlane, distance));
  const Vec3 nearCentre = camera.ViewportToWorldPoint({0.5f, 0.5f, n});
  const Vec3 farCentre = camera.ViewportToWorldPoint({0.5f, 0.5f, f});
  // Half diagonals of the near and far rectangles.
  const float a = glm::length(camera.ViewportToWorldPoint({0, 0, n}) - nearCentre);
  const float b = glm::length(camera.ViewportToWorldPoint({0, 0, f}) - farCentre);
  // On the axis at depth z from the near plane, equally far from a near and a far corner:
  // z^2 + a^2 = (L - z)^2 + b^2. Past the far end, the far rectangle's own circle holds it all.
  const float length = f - n;
  const float z = std::clamp((length * length + b * b - a * a) / (2.0f * length), 0.0f, length);
  ShadowSphere s;
  s.center = nearCentre + (farCentre - nearCentre) * (z / length);
  s.radius = std::ceil(std::max(std::sqrt(z * z + a * a), std::sqrt((length - z) * (length - z) + b * b)));
  return s;
}

Mat4 ShadowViewProjection(const ShadowSphere& sphere, const Vec3& lightDirection, int mapSize, float backReach) {
  const Vec3 dir = glm::normalize(lightDirection);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  const float r = sphere.radius;
  const float texel = 2.0f * r / float(std::max(1, mapSize));
  Vec3 c = Vec3(view * Vec4(sphere.center, 1.0f));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Mat4 proj = glm::orthoLH_NO(c.x - r, c.x + r, c.y - r, c.y + r, c.z - r - backReach, c.z + r);
  return proj * view;
}

}  // namespace plat
