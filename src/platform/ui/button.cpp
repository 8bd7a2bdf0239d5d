#include "platform/ui/button.h"

#include "platform/core/fields.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

#include <algorithm>

namespace plat {
PLAT_REGISTER_COMPONENT(Button);

namespace {
// Shown buttons with a shortcut key; few, so a plain list. Reserved once so that enabling a
// screen does not allocate.
std::vector<Button*>& Shortcuts() {
  static std::vector<Button*> list = [] {
    std::vector<Button*> v;
    v.reserve(16);
    return v;
  }();
  return list;
}
}  // namespace

void Button::OnEnable() {
  Selectable::OnEnable();
  shortcut_ = shortcutKey.empty() ? 0 : int(KeyFromName(shortcutKey));
  if (shortcut_ == 0 && !shortcutKey.empty()) Log::Warning(name(), "Unknown shortcut key " + shortcutKey);
  if (shortcut_ != 0) Shortcuts().push_back(this);
}

void Button::OnDisable() {
  Selectable::OnDisable();
  std::erase(Shortcuts(), this);
}

void Button::OnDestroy() { std::erase(Shortcuts(), this); }

void Button::PressShortcuts() {
  if (Shortcuts().empty() || !Input::anyKeyDown()) return;
  // A click may show or hide screens and so edit the list: walk a copy, skipping buttons that
  // left it meanwhile.
  const std::vector<Button*> shown = Shortcuts();
  for (Button* b : shown) {
    if (std::find(Shortcuts().begin(), Shortcuts().end(), b) == Shortcuts().end()) continue;
    if (Input::GetKeyDown(Key(b->shortcut_))) b->Press();
  }
}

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
  RaiseClicked();
  if (!IsAlive()) return;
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
  f("shortcutKey", shortcutKey);
}

}  // namespace plat
