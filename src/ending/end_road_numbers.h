#pragma once
// The distance numbers painted along the end road. Each container copies the first text label
// among its descendants once per value on its first frame, so the template carries one label
// that sets the look of all of them.
#include "platform/core/component.h"

// 10, 20, ... 990, seven units apart along the container's -z.
class EndRoad_TextCont_CreateNumbers : public plat::Component {
  PLAT_COMPONENT(EndRoad_TextCont_CreateNumbers)
 public:
  static constexpr int kCopies = 98;
  static constexpr float kSpacing = 7.0f;
  void Start() override;
};

// 5, 10, ... 195 beside the first label, one unit per metre along the container's -z.
class GeneralLevelEndTextCont : public plat::Component {
  PLAT_COMPONENT(GeneralLevelEndTextCont)
 public:
  static constexpr int kStep = 5;
  static constexpr int kLast = 195;
  void Start() override;
};
