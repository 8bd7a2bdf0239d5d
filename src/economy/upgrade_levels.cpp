/*
 * Clamps levels and table indexes into range and logs a warning when a value had to be moved or a
 * table is empty. Both public table readers pass through one template, so whole numbers and
 * fractions follow the same rule.
 */
#include "economy/upgrade_levels.h"

#include <algorithm>

#include "platform/core/log.h"

int SaneUpgradeLevel(int stored, int maxLevel, const std::string& what) {
  // The upper bound is raised to at least 0 because std::clamp needs its bounds in order. With
  // maxLevel 4, a stored 7 gives 4 and a stored -2 gives 0.
  const int sane = std::clamp(stored, 0, std::max(maxLevel, 0));
  if (sane != stored) {
    plat::Log::Warning("Upgrade", "Stored level " + std::to_string(stored) + " of " + what + " is outside 0 ... " +
                                      std::to_string(std::max(maxLevel, 0)) + "; using " + std::to_string(sane));
  }
  return sane;
}

namespace {
template <class T>
T Entry(const std::vector<T>& table, int index, T fallback, const std::string& what) {
  if (table.empty()) {
    plat::Log::Warning("Upgrade", "The table " + what + " is empty");
    return fallback;
  }
  if (index >= 0 && index < int(table.size())) return table[size_t(index)];
  // In a table of 3 entries, index 5 reads entry 2 and index -1 reads entry 0. The empty table has
  // already returned, so the upper bound is never negative.
  const int nearest = std::clamp(index, 0, int(table.size()) - 1);
  plat::Log::Warning("Upgrade", "The table " + what + " has " + std::to_string(table.size()) + " entries, read at " +
                                    std::to_string(index) + "; using entry " + std::to_string(nearest));
  return table[size_t(nearest)];
}
}  // namespace

float TableEntry(const std::vector<float>& table, int index, float fallback, const std::string& what) {
  return Entry(table, index, fallback, what);
}
int TableEntry(const std::vector<int>& table, int index, int fallback, const std::string& what) {
  return Entry(table, index, fallback, what);
}
