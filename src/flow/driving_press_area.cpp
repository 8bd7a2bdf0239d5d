#include "flow/driving_press_area.h"

#include "platform/input/input.h"

PLAT_REGISTER_COMPONENT(DrivingPressArea);

void DrivingPressArea::OnPointerDown(const plat::PointerEventData& e) {
  // Asked first: the handlers hide the prompt, and this area with it.
  const bool takesPress = IsInteractable();
  Button::OnPointerDown(e);
  if (takesPress) plat::Input::ReleaseFinger(e.fingerId);
}
