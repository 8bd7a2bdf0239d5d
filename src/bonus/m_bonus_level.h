#pragma once
// When a bonus level is played, and which. Every BonusLevelInterval-th level, as counted by the
// player's bonus level counter ("BonusLevelNumber", which every completed level advances), is a
// bonus level; the templates take turns.
#include <string>
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

class M_BonusLevel : public plat::Component, public ManagerSlot<M_BonusLevel> {
  PLAT_COMPONENT(M_BonusLevel)
 public:
  // Resource paths of the bonus level templates.
  std::vector<std::string> BonusLevelsStrings;
  // 0 or less: no bonus levels.
  int BonusLevelInterval = 5;

  // The template to play instead of the regular level at this counter value; empty when the
  // level is a regular one.
  std::string TemplateFor(int bonusLevelNumber) const;
  // The bonus level template due now by the player's record, or empty.
  static std::string DueTemplate();

  void Awake() override { II = this; }
  void Fields(plat::FieldVisitor& f) override;
};
