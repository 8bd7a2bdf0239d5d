/*
 * Decides from a level counter whether a bonus template replaces the regular level; an empty
 * string means it does not.
 */
#include "bonus/m_bonus_level.h"

#include "flow/player_record.h"

PLAT_REGISTER_COMPONENT(M_BonusLevel);

std::string M_BonusLevel::TemplateFor(int bonusLevelNumber) const {
  if (BonusLevelInterval <= 0 || BonusLevelsStrings.empty() || bonusLevelNumber <= 0) return "";
  if (bonusLevelNumber % BonusLevelInterval != 0) return "";
  // With interval 5 and two templates, counter 5 gives turn 0, 10 gives 1, and 15 wraps round to
  // the first template.
  const int turn = bonusLevelNumber / BonusLevelInterval - 1;
  return BonusLevelsStrings[size_t(turn % int(BonusLevelsStrings.size()))];
}

std::string M_BonusLevel::DueTemplate() {
  M_BonusLevel* bonus = I();
  return bonus ? bonus->TemplateFor(record::BonusLevelNumber()) : "";
}

void M_BonusLevel::Fields(plat::FieldVisitor& f) {
  f("BonusLevelsStrings", BonusLevelsStrings);
  f("BonusLevelInterval", BonusLevelInterval);
}
