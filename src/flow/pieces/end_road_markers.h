#pragma once
// Markers on the end road. EndrRoadRampBegin stands where the end road's ramp starts and
// registers itself with the level the end road was added to; EndRoadTarget stands at the far
// end and registers its position (on its first frame, after the end road was put in place).
#include "platform/core/component.h"

class Level;

class EndrRoadRampBegin : public plat::Component {
  PLAT_COMPONENT(EndrRoadRampBegin)
 public:
  void Awake() override;
  // The level this marker registered with (null when there was none).
  Level* registeredLevel() const { return level_.get(); }

 private:
  plat::Ref<Level> level_;
};

class EndRoadTarget : public plat::Component {
  PLAT_COMPONENT(EndRoadTarget)
 public:
  void Start() override;
};
