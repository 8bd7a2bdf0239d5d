#pragma once
// The names under which a level is reported: the progression name "Level_" + n and the level
// label "Level_" + n + "_" + the level object's name.
#include <string>
#include <string_view>

std::string ProgressionName(int levelNumber);
std::string LevelLabel(int levelNumber, std::string_view levelName);
// "{0} {1}": the localized word for "level" and the number shown to the player.
std::string LevelNumberLabel(std::string_view levelWord, int shownNumber);
