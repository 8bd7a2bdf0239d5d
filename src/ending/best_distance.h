#pragma once
// The player's best roll-out distance as stored in "LevelEndBestDistance", checked before use: a
// value that is not a whole number, is negative or is beyond any road is reported once and
// replaced by 0, so the marker and the next best compare against something sane.
#include <string>

namespace best_distance {

inline constexpr int kMaxPlausible = 100000;

// The label the marker and the roll-out counter show.
std::string MarkerLabel(int best);   // "12 Mt."
std::string RollOutLabel(int distance);  // "12 mt."

// Reads the key, repairing it when it holds garbage.
int Checked();

}  // namespace best_distance
