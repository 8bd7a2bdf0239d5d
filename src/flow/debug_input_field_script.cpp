/*
 * Collects the field and the text labels under it once at creation, then sets the labels' colour
 * every frame from the field's focus.
 */
#include "flow/debug_input_field_script.h"

#include "platform/core/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

PLAT_REGISTER_COMPONENT(DebugInputFieldScript);

void DebugInputFieldScript::Awake() {
  field_ = plat::Ref<plat::InputField>(GetComponent<plat::InputField>());
  if (!field_) plat::Log::Warning(name(), "DebugInputFieldScript without an InputField");
  std::vector<plat::Text*> labels;
  gameObject()->GetComponentsInChildren<plat::Text>(labels, true);
  labels_.clear();
  for (plat::Text* t : labels) labels_.emplace_back(t);
}

void DebugInputFieldScript::LateUpdate() {
  plat::InputField* field = field_.get();
  // A missing field counts as not editing, so the labels stay transparent.
  const bool editing = field && field->isFocused();
  const plat::Color colour = editing ? plat::Color{0, 0, 0, 1} : plat::Color{1, 1, 1, 0};
  for (const auto& label : labels_) {
    // A label destroyed since Awake is skipped.
    if (plat::Text* t = label.get()) t->color = colour;
  }
}
