#pragma once
// Base of the controls a player presses (buttons, toggles, drop-downs, sliders): whether it
// takes presses at all (`interactable`), and the colour tint of its target graphic for the
// normal, pressed and disabled states. A control that is not interactable still catches the
// press (it sits on top), but does nothing with it.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handlers.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"

namespace plat {

class Selectable : public Component, public UiPointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Whether this control's presses raise `clicked`; off for controls that are not buttons to
  // the player (a full-screen area that is held to drive).
  bool clickFeedback = true;
  // Interface units the control and its children sink while pressed (buttons: 4).
  float pressSink = 0;

  // Raised for every press a control acts on (a button's click, a toggle's flip), before the
  // control's own handlers, so the game can give every control the same click sound.
  static inline Event<Selectable&> clicked;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }
  void SetInteractable(bool on) { interactable = on; UpdateTint(); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override { UpdateTint(); }
  void Fields(FieldVisitor& f) override;

 protected:
  void UpdateTint();
  void RaiseClicked() {
    if (clickFeedback) clicked.Invoke(*this);
  }

 private:
  bool pressed_ = false;

 protected:
  // A changed value goes to the handlers named in scene data, then to the code listeners; a
  // listener that destroys the control ends the round.
  template <class T>
  void RaiseValueChanged(const std::vector<std::string>& handlerNames, Event<T>& listeners, const T& value) {
    const std::vector<std::string> names = handlerNames;  // a handler may edit the list
    for (const std::string& name : names) {
      if (!IsAlive()) return;
      HandlerRegistry::Call(name, {value}, gameObject());
    }
    if (IsAlive()) listeners.Invoke(value);
  }
};

}  // namespace plat
