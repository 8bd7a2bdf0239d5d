#pragma once
// The settings panel: opens and closes it, localizes its header and offers the advertising
// service's privacy-consent settings to players whom consent rules apply to. The sound and
// vibration switches on the panel belong to M_Audio and M_Haptic.
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
}

class M_Settings : public plat::Component, public ManagerSlot<M_Settings> {
  PLAT_COMPONENT(M_Settings)
 public:
  plat::Ref<plat::GameObject> SettingsPanel;
  plat::Ref<plat::GameObject> GDPRButton;
  plat::Ref<plat::Text> HeaderText;

  // Whether consent rules apply, as the advertising service answered (false until it does).
  bool _isGDPRAvailable = false;
  bool isOpen = false;

  void SettingPanelToggle();
  void SettinsPanelOn();
  void SettinsPanelOff();
  void ShowGDPR();

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void ShowPanel(bool show);
};
