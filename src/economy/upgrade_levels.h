#pragma once
// Reading upgrade tables safely: a stored level that cannot be right (negative, beyond the
// table) and tables shorter than the level they are read at give the nearest sane entry and a
// log line naming the table, never an out-of-range read.
#include <string>
#include <vector>

// The stored level clamped to 0 ... maxLevel; logged when it had to be moved.
int SaneUpgradeLevel(int stored, int maxLevel, const std::string& what);
// table[index], or its nearest entry (logged); `fallback` for an empty table.
float TableEntry(const std::vector<float>& table, int index, float fallback, const std::string& what);
int TableEntry(const std::vector<int>& table, int index, int fallback, const std::string& what);
