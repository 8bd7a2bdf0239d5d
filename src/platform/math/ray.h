#pragma once
// A half-line: where it starts and the (unit) direction it goes. Camera picking makes them;
// ray casts take them.
#include "platform/math/types.h"

namespace plat {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : Vec3(0, 0, 1)) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace plat
