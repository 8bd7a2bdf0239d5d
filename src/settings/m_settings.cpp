/*
 * Shows and hides the settings panel and keeps isOpen in step with it. The panel operations are
 * bound by name at start-up, so callers can reach them without knowing the class. The consent
 * answer arrives through a callback, is stored in a flag, and is read when the panel opens.
 */
#include "settings/m_settings.h"

#include "flow/handler_binding.h"
#include "platform/core/log.h"
#include "platform/services/ads_service.h"
#include "platform/ui/text.h"
#include "settings/localized_labels.h"

PLAT_REGISTER_COMPONENT(M_Settings);

namespace {
// The constant exists for its initializer, which runs the bindings during static initialization.
// The names are plain strings, so renaming a method does not change the name it is bound under.
const bool kBound = [] {
  BindManagerOperation<M_Settings>("SettingPanelToggle", &M_Settings::SettingPanelToggle);
  BindManagerOperation<M_Settings>("SettinsPanelOn", &M_Settings::SettinsPanelOn);
  BindManagerOperation<M_Settings>("SettinsPanelOff", &M_Settings::SettinsPanelOff);
  BindManagerOperation<M_Settings>("ShowGDPR", &M_Settings::ShowGDPR);
  return true;
}();
}  // namespace

void M_Settings::Awake() {
  II = plat::Ref<M_Settings>(this);
  if (!SettingsPanel) plat::Log::Warning(gameObject()->name(), "no SettingsPanel: the settings cannot open");
  // Panel and flag are set together, so the first toggle opens the panel even if the scene data
  // had it shown.
  ShowPanel(false);
  isOpen = false;
}

void M_Settings::Start() {
  // The answer may come frames later (or after the panel was opened); the consent button
  // follows it from the next opening on.
  plat::Ref<M_Settings> self(this);
  // The callback holds a reference and checks it, since this component may be gone when the answer
  // comes.
  plat::AdsService::Instance().ConsentApplies([self](bool applies) {
    if (M_Settings* settings = self.get()) settings->_isGDPRAvailable = applies;
  });
  plat::AdsService::Instance().ShowConsentBanner();
  SetLocalizedLabel(HeaderText, "settings", gameObject()->name(), "HeaderText");
}

void M_Settings::SettingPanelToggle() {
  if (isOpen) {
    SettinsPanelOff();
  } else {
    SettinsPanelOn();
  }
}

void M_Settings::SettinsPanelOn() {
  ShowPanel(true);
  if (plat::GameObject* button = GDPRButton.get()) button->SetActive(_isGDPRAvailable);
  isOpen = true;
}

void M_Settings::SettinsPanelOff() {
  ShowPanel(false);
  isOpen = false;
}

// The cross promotion is passed as a callback for the consent settings to run, not called here
// directly.
void M_Settings::ShowGDPR() {
  plat::AdsService::Instance().ShowConsentSettings([] { plat::AdsService::Instance().ShowCrossPromo(); });
}

void M_Settings::ShowPanel(bool show) {
  if (plat::GameObject* panel = SettingsPanel.get()) panel->SetActive(show);
}

void M_Settings::Fields(plat::FieldVisitor& f) {
  f("SettingsPanel", SettingsPanel);
  f("GDPRButton", GDPRButton);
  f("HeaderText", HeaderText);
}
