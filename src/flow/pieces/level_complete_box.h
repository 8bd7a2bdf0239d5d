#pragma once
// The finish box: a trigger volume on an object tagged "LevelCompleteBox". It registers itself
// as the current level's finish when created; the car's LevelCompleteCheck reacts to it.
#include "platform/core/component.h"

class LevelCompleteBox : public plat::Component {
  PLAT_COMPONENT(LevelCompleteBox)
 public:
  static constexpr const char* kTag = "LevelCompleteBox";
  void Awake() override;
  void OnDestroy() override;
};
