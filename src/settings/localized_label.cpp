#include "settings/localized_label.h"

#include "platform/core/log.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "settings/velko_localizer.h"
#include "settings/localized_labels.h"

PLAT_REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::Awake() {
  if (Key.empty()) {
    plat::Log::Warning(gameObject()->name(), "LocalizedLabel has no Key");
    return;
  }
  // Without a dictionary (its failure is reported where it loads, and templates are loaded on
  // their own by tools and tests) the label keeps the text it was made with.
  if (!VelkoLocalizer::IsLoaded()) return;
  // A road label in the world is a text mesh; everything else an interface label.
  if (auto* worldLabel = gameObject()->GetComponent<plat::TextMesh>()) {
    worldLabel->SetText(VelkoLocalizer::Localize(Key));
    return;
  }
  SetLocalizedLabel(plat::Ref<plat::Text>(gameObject()->GetComponent<plat::Text>()), Key, gameObject()->name(), "Text");
}

void LocalizedLabel::Fields(plat::FieldVisitor& f) { f("Key", Key); }
