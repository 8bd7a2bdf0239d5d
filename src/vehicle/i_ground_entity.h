#pragma once
// Says which surface record applies at a world position of the object it sits on.
#include "platform/core/component.h"
#include "platform/math/types.h"
#include "vehicle/ground_config.h"

class IGroundEntity : public plat::Component {
 public:
  virtual const GroundConfigPtr& GetGroundConfig(const plat::Vec3& position) const = 0;
};
