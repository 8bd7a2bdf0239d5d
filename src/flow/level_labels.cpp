/*
 * Joins names from their parts: level 7 called Road gives "Level_7_Road", and the word "Level"
 * with 7 gives "Level 7".
 */
#include "flow/level_labels.h"

std::string ProgressionName(int levelNumber) { return "Level_" + std::to_string(levelNumber); }

std::string LevelLabel(int levelNumber, std::string_view levelName) {
  return ProgressionName(levelNumber) + "_" + std::string(levelName);
}

std::string LevelNumberLabel(std::string_view levelWord, int shownNumber) {
  return std::string(levelWord) + " " + std::to_string(shownNumber);
}
