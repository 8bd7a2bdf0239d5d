#pragma once
// The experiment variant of this player: assigned once from the advertising service's cohort
// (when that cohort is among the running tests), stored as "UserAB" and kept for every later
// run. Answers whether a variant's feature is in force. In debug mode the variant comes from the
// debug list instead ("Debug_AB") and nothing is stored.
#include <string>
#include <vector>

#include "flow/ab.h"
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Dropdown;
}

class M_AB : public plat::Component, public ManagerSlot<M_AB> {
  PLAT_COMPONENT(M_AB)
 public:
  AB CurrentAB = AB::Control;
  bool IsDebug = false;
  // The debug variant list; its parent object is the debug panel.
  plat::Ref<plat::Dropdown> ABChangeDropdown;
  std::vector<std::string> ABList;

  // The variants whose features are on for every player.
  static bool IsWinAB(AB aB);
  // A variant's feature is in force: on for everyone, or this player's variant.
  static bool IsFeatureOn(AB aB);

  // Handler of the debug variant list: wipes the record, stores the list's choice as
  // "Debug_AB" and starts over from the boot scene.
  void ChangeAB();
  void ChangeABTo(int selectedIndex);
  // Debug control: the current level counts as won.
  void DebugNextLevel();

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void AssignVariant();
  void SetInterstitialConditions();
  plat::GameObject* DebugPanel() const;
};
