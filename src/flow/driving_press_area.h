#pragma once
// The full-screen area of the "hold to drive!" prompt. Pressing it opens the driving screen
// through its bound handlers (M_Game.HandClose) like any button, and the press does not stop
// there: the finger is handed back to the game, so the same press drives the car from that
// frame on. Desktop players hold the space bar instead, which the scene binds as the area's
// shortcut key: the space finger never points at the interface, and counts as driving anyway.
// A finger already held when the prompt shows (it went down on a layer that was closing, or
// before the level was built) and that no control took is a player holding to drive too.
#include "platform/ui/button.h"

class DrivingPressArea : public plat::Button {
  PLAT_COMPONENT(DrivingPressArea)
 public:
  void OnPointerDown(const plat::PointerEventData& e) override;
  void Update() override;
};
