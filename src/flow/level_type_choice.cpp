/*
 * Starts from the stored type, replaces it by the stage the level number falls in, then lets an
 * exact opening level override both.
 */
#include "flow/level_type_choice.h"

namespace {
bool Has(const std::vector<int>& o, int i) { return i >= 0 && i < int(o.size()); }
int Pick(const LevelTypeChoiceInput& in, int stage) { return in.pickForStage ? in.pickForStage(stage) : 0; }
}  // namespace

int ChooseLevelType(const LevelTypeChoiceInput& in) {
  const std::vector<int>& o = in.openingOrder;
  const int l = in.levelNumber;
  if (o.empty()) return in.storedType < 0 ? 0 : in.storedType;

  int type = in.storedType;
  const int lastStageBound = in.nonSaleCarsCount - 2;
  if (l < o[0]) {
    type = 0;
  } else if (Has(o, lastStageBound) && l < o[lastStageBound]) {
    // With openings 3, 6, 10, five cars and four non-sale cars, level 7 lies in 6..9 and picks for
    // stage 2.
    for (int i = 0; i <= in.carCount - 3 && Has(o, i + 1); ++i) {
      if (o[i] <= l && l < o[i + 1]) {
        type = Pick(in, i + 1);
        break;
      }
    }
  } else {
    type = Pick(in, in.nonSaleCarsCount - 1);
  }
  // There, level 6 equals o[1] and forces type 2.
  for (int i = 0; i <= in.carCount - 3 && Has(o, i); ++i) {
    if (l == o[i]) type = i + 1;
  }
  return type;
}
