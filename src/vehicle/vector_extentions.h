#pragma once
// Vector functions of the camera rig and the followers.
#include "platform/math/types.h"

class VectorExtentions {
 public:
  // (v.x, 0, v.z)
  static plat::Vec3 ZeroHeight(const plat::Vec3& v) { return {v.x, 0.0f, v.z}; }

  // Follows a target that moved from targetOldPos to targetCurrentPos during `time`, with an
  // exponential pull of rate `speed`, without the lag overshoot of a plain lerp. With no time
  // elapsed (time * speed <= 0) nothing moves and currentPos comes back unchanged.
  static plat::Vec3 SuperSmoothLerp(const plat::Vec3& currentPos, const plat::Vec3& targetOldPos,
                                    const plat::Vec3& targetCurrentPos, float time, float speed);
};
