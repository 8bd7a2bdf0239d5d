#include "vehicle/vector_extentions.h"

#include <cmath>

plat::Vec3 VectorExtentions::SuperSmoothLerp(const plat::Vec3& currentPos,
                                             const plat::Vec3& targetOldPos,
                                             const plat::Vec3& targetCurrentPos, float time,
                                             float speed) {
  float t = time * speed;
  // The formula divides by t; its limit as t -> 0 is currentPos, which is also what a paused
  // frame should give. Returning it avoids a NaN camera position when time is 0.
  if (!(t > 0.0f)) return currentPos;
  plat::Vec3 f = (targetCurrentPos - targetOldPos) / t;
  return targetCurrentPos - f + (currentPos - targetOldPos + f) * std::exp(-t);
}
