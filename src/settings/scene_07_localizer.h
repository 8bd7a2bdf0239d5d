#pragma once
// The game scene's fixed button and title labels, filled from the dictionary on the first frame.
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
}

class Scene_07Localizer : public plat::Component {
  PLAT_COMPONENT(Scene_07Localizer)
 public:
  using Label = plat::Ref<plat::Text>;
  Label SkipLevelText;
  Label CompletedText;
  Label FailText;
  Label HoldtoDriveTextScene14;
  Label HoldtoDriveTextScene5;
  Label HoldtoDriveTextScene10;
  Label LoadingText;
  Label NoThanksTextWheelOfFortune;
  Label NoThanksTextFail;
  Label NoThanksTextLevelComplete;
  Label ReleaseToSlowDownText;
  Label ReSpinText;
  Label RepairCarText;
  Label RepairText;
  Label ContinueText;
  Label FillFasterText;
  Label TapToSpinText;
  Label RetryText;
  Label MainMenuText;
  Label AndContinueText;
  Label BonusLevelContinueButtonText;

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

  // Each label field with the key it shows, in field order.
  struct Binding {
    const char* field;
    Label Scene_07Localizer::*label;
    const char* key;
  };
  static const Binding kBindings[21];
};
