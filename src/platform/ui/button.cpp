#include "platform/ui/button.h"

#include "platform/core/fields.h"
#include "platform/core/handlers.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Button);

void Button::CallHandlers(const std::vector<std::string>& names) {
  // Copy: a handler may rebind this button's handlers while they run.
  std::vector<std::string> calls = names;
  for (const std::string& name : calls) {
    if (!IsAlive()) return;
    HandlerRegistry::Call(name, {}, gameObject());
  }
}

void Button::Press() {
  if (!IsInteractable()) return;
  CallHandlers(onClickHandlers);
  if (IsAlive()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  downSent_ = true;
  CallHandlers(onPointerDownHandlers);
  if (IsAlive()) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  if (!downSent_) return;
  downSent_ = false;
  CallHandlers(onPointerUpHandlers);
  if (IsAlive()) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("onClick", onClickHandlers);
  f("onPointerDown", onPointerDownHandlers);
  f("onPointerUp", onPointerUpHandlers);
}

}  // namespace plat
