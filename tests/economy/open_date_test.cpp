/*
 * Checks how the last payout's moment is written and read as text, and how two moments become paid
 * hours, using plain tick counts instead of a clock.
 */
#include "economy/open_date.h"

#include <gtest/gtest.h>

namespace {
// Ticks of 100 ns: 3600 s * 10,000,000.
constexpr int64_t kHour = 36'000'000'000LL;
constexpr int64_t kSomeDay = 639'000'000'000'000'000LL;  // a moment in 2025
}  // namespace

TEST(OpenDateTest, StoredFormIsNegativeAndReadsBack) {
  const std::string text = FormatOpenDate(kSomeDay);
  EXPECT_EQ(text.front(), '-');
  EXPECT_EQ(ParseOpenDate(text), kSomeDay);
  EXPECT_EQ(ParseOpenDate(std::to_string(kSomeDay)), kSomeDay) << "a value without the local mark";
  // Zero counts as no date, just like text that is not wholly a number.
  for (const char* bad : {"", "abc", "12x", "0", "-"}) EXPECT_FALSE(ParseOpenDate(bad)) << bad;
}

// Part hours are cut, so 5 h 50 min gives 5 and 40 min gives 0. A clock set back gives 0 with its
// own flag, never a negative count.
TEST(OpenDateTest, WholeHoursAwayCappedAndBackwards) {
  struct Case {
    int64_t elapsed;
    int hours;
    bool backwards, capped;
  } cases[] = {
      {5 * kHour + 50 * 60 * 10'000'000LL, 5, false, false},
      {40 * 60 * 10'000'000LL, 0, false, false},
      {-kHour, 0, true, false},
      {10'000 * kHour, kMaxOfflineHours, false, true},
  };
  for (const Case& c : cases) {
    OfflineHours h = HoursAway(kSomeDay, kSomeDay + c.elapsed);
    EXPECT_EQ(h.hours, c.hours) << c.elapsed;
    EXPECT_EQ(h.backwards, c.backwards) << c.elapsed;
    EXPECT_EQ(h.capped, c.capped) << c.elapsed;
  }
}
