#pragma once
// Something that offers a point for a camera to aim at.
#include "platform/math/types.h"

class ICameraTarget {
 public:
  virtual ~ICameraTarget() = default;
  virtual plat::Vec3 CameraTargetPos() const = 0;
};
