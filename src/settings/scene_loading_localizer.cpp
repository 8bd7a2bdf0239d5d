/*
 * Fills the one loading label from the dictionary in Start; an empty reference is logged under its
 * field name.
 */
#include "settings/scene_loading_localizer.h"

#include "platform/ui/text.h"
#include "settings/localized_labels.h"

PLAT_REGISTER_COMPONENT(SceneLoadingLocalizer);

void SceneLoadingLocalizer::Start() {
  SetLocalizedLabel(LoadingText, "loading...", gameObject()->name(), "LoadingText");
}

void SceneLoadingLocalizer::Fields(plat::FieldVisitor& f) { f("LoadingText", LoadingText); }
