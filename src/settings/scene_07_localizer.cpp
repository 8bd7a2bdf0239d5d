/*
 * Fills the game scene's fixed labels from one table that ties each label field to its name and
 * dictionary key. Start walks the table to set the texts, and Fields walks the same table to
 * expose the references, so a new label needs a member in the class and a row here.
 */
#include "settings/scene_07_localizer.h"

#include "platform/ui/text.h"
#include "settings/localized_labels.h"

PLAT_REGISTER_COMPONENT(Scene_07Localizer);

// The size is repeated in the header and both must change with the rows: a missing row would leave
// null pointers that the loops below would use. Several labels may share a key, as the three "no
// thanks" labels do.
const Scene_07Localizer::Binding Scene_07Localizer::kBindings[21] = {
    {"SkipLevelText", &Scene_07Localizer::SkipLevelText, "Skip Level"},
    {"CompletedText", &Scene_07Localizer::CompletedText, "level passed"},
    {"FailText", &Scene_07Localizer::FailText, "wasted"},
    {"HoldtoDriveTextScene14", &Scene_07Localizer::HoldtoDriveTextScene14, "hold to drive!"},
    {"HoldtoDriveTextScene5", &Scene_07Localizer::HoldtoDriveTextScene5, "hold to drive!"},
    {"HoldtoDriveTextScene10", &Scene_07Localizer::HoldtoDriveTextScene10, "hold to drive!"},
    {"LoadingText", &Scene_07Localizer::LoadingText, "loading..."},
    {"NoThanksTextWheelOfFortune", &Scene_07Localizer::NoThanksTextWheelOfFortune, "no thanks"},
    {"NoThanksTextFail", &Scene_07Localizer::NoThanksTextFail, "no thanks"},
    {"NoThanksTextLevelComplete", &Scene_07Localizer::NoThanksTextLevelComplete, "no thanks"},
    {"ReleaseToSlowDownText", &Scene_07Localizer::ReleaseToSlowDownText, "release to slow down"},
    {"ReSpinText", &Scene_07Localizer::ReSpinText, "respin"},
    {"RepairCarText", &Scene_07Localizer::RepairCarText, "repair"},
    {"RepairText", &Scene_07Localizer::RepairText, "repair"},
    {"ContinueText", &Scene_07Localizer::ContinueText, "continue"},
    {"FillFasterText", &Scene_07Localizer::FillFasterText, "fill faster"},
    {"TapToSpinText", &Scene_07Localizer::TapToSpinText, "tap to spin!"},
    {"RetryText", &Scene_07Localizer::RetryText, "retry"},
    {"MainMenuText", &Scene_07Localizer::MainMenuText, "main menu"},
    {"AndContinueText", &Scene_07Localizer::AndContinueText, "and continue"},
    {"BonusLevelContinueButtonText", &Scene_07Localizer::BonusLevelContinueButtonText, "Bonus Level"},
};

void Scene_07Localizer::Start() {
  // The member pointer picks the label out of this object. An empty one is logged under its field
  // name and the loop goes on to the next.
  for (const Binding& b : kBindings) SetLocalizedLabel(this->*b.label, b.key, gameObject()->name(), b.field);
}

void Scene_07Localizer::Fields(plat::FieldVisitor& f) {
  // The names in the table are also the field names given to the visitor, so changing one changes
  // what the scene data must call it.
  for (const Binding& b : kBindings) f(b.field, this->*b.label);
}
