/*
 * Tracks whether a control is held and tints its graphic to match.
 */
#include "platform/ui/selectable.h"

#include "platform/core/fields.h"

namespace plat {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
  UpdateTint();
}

// Forgets the press, so a control disabled while held does not come back looking pressed.
void Selectable::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

// Has no interactable check, so a control switched off during a press is still released.
void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // Disabled wins over pressed.
  g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::Fields(FieldVisitor& f) {
  f("pressSink", pressSink);
  f("interactable", interactable);
  f("targetGraphic", targetGraphic);
  f("normalColor", normalColor);
  f("pressedColor", pressedColor);
  f("disabledColor", disabledColor);
  f("clickFeedback", clickFeedback);
}

}  // namespace plat
