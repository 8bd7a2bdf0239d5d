/*
 * Checks that a stored level or a table index out of range is moved to the nearest valid one, and
 * that each such correction leaves one log line.
 */
#include "economy/upgrade_levels.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {
// Info lines are left out, so the count covers warnings and worse.
int Lines() {
  int n = 0;
  for (const auto& e : plat::Log::Entries()) n += e.level != plat::LogLevel::Info;
  return n;
}
}  // namespace

TEST(UpgradeLevelsTest, OutOfRangeLevelsAndShortTablesReadTheNearestEntryWithALine) {
  plat::Log::SetEcho(false);
  plat::Log::ClearEntries();
  EXPECT_EQ(SaneUpgradeLevel(3, 8, "k"), 3);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(SaneUpgradeLevel(-2, 8, "k"), 0);
  EXPECT_EQ(SaneUpgradeLevel(1 << 30, 8, "k"), 8);
  EXPECT_EQ(SaneUpgradeLevel(5, -1, "k"), 0) << "an empty table has only level 0";
  // One line for each of the three corrected levels; the valid 3 logged nothing.
  EXPECT_EQ(Lines(), 3);

  const std::vector<float> parameters = {1, 0.9f, 0.8f};
  EXPECT_FLOAT_EQ(TableEntry(parameters, 1, 7, "p"), 0.9f);
  EXPECT_FLOAT_EQ(TableEntry(parameters, 5, 7, "p"), 0.8f) << "a table shorter than the level";
  EXPECT_FLOAT_EQ(TableEntry(parameters, -1, 7, "p"), 1.0f);
  EXPECT_FLOAT_EQ(TableEntry(std::vector<float>{}, 0, 7, "p"), 7.0f);
  EXPECT_EQ(TableEntry(std::vector<int>{100, 200}, 9, 0, "prices"), 200);
  // Five table reads, of which the in-range one is silent: 3 + 4 = 7. The empty table falls back
  // to the default of 7.
  EXPECT_EQ(Lines(), 7);
  plat::Log::SetEcho(true);
}
