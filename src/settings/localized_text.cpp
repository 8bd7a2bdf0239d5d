/*
 * Fills the text component on its own object from the dictionary as it wakes; with an empty key it
 * only logs a warning.
 */
#include "settings/localized_text.h"

#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "settings/localized_labels.h"

PLAT_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Awake() {
  if (Key.empty()) {
    plat::Log::Warning(gameObject()->name(), "LocalizedText has no Key");
    return;
  }
  SetLocalizedLabel(plat::Ref<plat::Text>(gameObject()->GetComponent<plat::Text>()), Key, gameObject()->name(), "Text");
}

void LocalizedText::Fields(plat::FieldVisitor& f) { f("Key", Key); }
