#pragma once
// Decoration that level templates carry for editing only: it removes itself when created.
#include "platform/core/component.h"

class LevelEnvironment : public plat::Component {
  PLAT_COMPONENT(LevelEnvironment)
 public:
  void Awake() override;
};
