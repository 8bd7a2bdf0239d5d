#include "flow/driving_press_area.h"

#include "drivers/user_input.h"
#include "platform/input/input.h"

PLAT_REGISTER_COMPONENT(DrivingPressArea);

void DrivingPressArea::OnPointerDown(const plat::PointerEventData& e) {
  // Asked first: the handlers hide the prompt, and this area with it.
  const bool takesPress = IsInteractable();
  Button::OnPointerDown(e);
  if (takesPress) plat::Input::ReleaseFinger(e.fingerId);
}

void DrivingPressArea::Update() {
  if (!IsInteractable() || plat::Input::unclaimedFingerCount() == 0) return;
  // An open wheel of fortune has the screen; its own presses are not a wish to drive.
  if (UserInput::WheelOfFortuneIsActive && UserInput::WheelOfFortuneIsActive()) return;
  Press();
}
