/*
 * Shows one of a button's first two children and hides the other, leaving further children alone
 * and tolerating a missing look after a warning.
 */
#include "feedback/toggle_looks.h"

#include "platform/core/component.h"
#include "platform/core/log.h"

void ShowToggleLook(plat::GameObject& button, bool on) {
  const auto& looks = button.children();
  if (looks.size() < 2) {
    plat::Log::Warning(button.name(), "switch button needs an \"on\" and an \"off\" look as its first two children");
  }
  if (looks.size() > 0) looks[0]->SetActive(on);
  if (looks.size() > 1) looks[1]->SetActive(!on);
}
