/*
 * Maps variant numbers to text by position, so the table must keep the order of the enum.
 */
#include "flow/ab.h"

const std::array<std::string_view, kABCount>& ABNames() {
  static constexpr std::array<std::string_view, kABCount> names{
      "Control",   "LevelEnding_Ramp", "BonusLevel",         "General",  "Ad",
      "FallowClose", "DynamicDifficulty", "FastUnlock",      "AdV2",     "GeneralV2",
      "LevelEnding_RampV2", "RepairRV", "UIWheel",           "CarSettingsChanged",
      "OldCotrol", "Control5",         "Shop",               "CarUpgrade", "LevelEndingV3"};
  return names;
}

std::string_view ABName(AB ab) {
  int v = static_cast<int>(ab);
  if (v == kABCount) return "ChildCount";
  // ChildCount has already returned above, so what passes this line is 0 to 18 and fits the table.
  if (v < 0 || v > kABCount) return "";
  return ABNames()[v];
}
