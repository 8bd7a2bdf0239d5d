/*
 * Sets which debug objects are visible when the manager wakes, and turns the typed level type into
 * a checked number on each request.
 */
#include "flow/m_debug.h"

#include <charconv>

#include "platform/ui/text.h"

PLAT_REGISTER_COMPONENT(M_Debug);

namespace {
void ShowTextObject(const plat::Ref<plat::Text>& text, bool show) {
  if (plat::Text* t = text.get()) t->gameObject()->SetActive(show);
}
}  // namespace

void M_Debug::Awake() {
  II = this;
  // This object is activated whatever IsDebug says; only DebugInputFieldGO and the two readouts
  // follow the flag.
  if (plat::GameObject* field = DebugInputField.get()) field->SetActive(true);
  ShowTextObject(DebugAccelerationText, IsDebug);
  ShowTextObject(DebugHandBrakeText, IsDebug);
  if (plat::GameObject* go = DebugInputFieldGO.get()) go->SetActive(IsDebug);
}

int M_Debug::DebugLevelType() const {
  plat::Text* text = CurrentlevelTypeDebugText.get();
  if (!text) return -1;
  const std::string& s = text->text();
  int value = -1;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be one number: "7" gives 7, while "3a" stops early at the letter, "12" is
  // out of range and empty text fails to parse, so these give -1.
  if (ec != std::errc() || end != s.data() + s.size() || value < 0 || value > 9) return -1;
  return value;
}

void M_Debug::Fields(plat::FieldVisitor& f) {
  f("IsDebug", IsDebug);
  f("DebugInputField", DebugInputField);
  f("DebugInputFieldGO", DebugInputFieldGO);
  f("CurrentlevelTypeDebugText", CurrentlevelTypeDebugText);
  f("DebugLevelText", DebugLevelText);
  f("DebugAccelerationText", DebugAccelerationText);
  f("DebugHandBrakeText", DebugHandBrakeText);
}
