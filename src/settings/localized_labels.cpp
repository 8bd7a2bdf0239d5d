/*
 * Looks up a key through the localizer and writes the result into the given label.
 */
#include "settings/localized_labels.h"

#include <string>

#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "settings/velko_localizer.h"

void SetLocalizedLabel(const plat::Ref<plat::Text>& label, std::string_view key, std::string_view ownerName,
                       std::string_view fieldName) {
  plat::Text* text = label.get();
  // An empty reference ends here with a warning, before the key is looked up.
  if (!text) {
    plat::Log::Warning(ownerName, std::string(fieldName) + " has no label; \"" + std::string(key) + "\" not shown");
    return;
  }
  text->SetText(VelkoLocalizer::Localize(key));
}
