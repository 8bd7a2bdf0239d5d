/*
 * Maps a crash speed to a letter and fetches that speed from a component by field name.
 */
#include "ending/bonus_grade.h"

#include "platform/core/fields.h"

std::optional<std::string> BonusGrade(float crashSpeed) {
  // The tests run from the top and are strict, so exactly 30 gives "B" and exactly 1 gives none.
  if (crashSpeed > 30) return "A+";
  if (crashSpeed > 20) return "B";
  if (crashSpeed > 10) return "C";
  if (crashSpeed > 5) return "D";
  if (crashSpeed > 1) return "F";
  return std::nullopt;
}

float BonusCrashSpeed(plat::Component& bonusLevelController) {
  plat::FieldContext ctx;
  const plat::Json fields = plat::SaveFields(bonusLevelController, ctx);
  auto it = fields.find("CrashSpeed");
  return it != fields.end() && it->is_number() ? it->get<float>() : 0.0f;
}
