#pragma once
// Where a camera must stand and how it must be turned: the result of a framing.
#include "platform/math/types.h"

class PositionAndRotation {
 public:
  PositionAndRotation(const plat::Vec3& position, const plat::Quat& rotation)
      : Position_(position), Rotation_(rotation) {}

  const plat::Vec3& Position() const { return Position_; }
  const plat::Quat& Rotation() const { return Rotation_; }

 private:
  plat::Vec3 Position_;
  plat::Quat Rotation_;
};
