#pragma once
// The stored moment of the last offline payout ("LastOpenDate"): a local date-time as 100 ns
// ticks since 0001-01-01 in bits 0 to 61, with bit 63 set to mark local time, written as a
// signed decimal integer (so the text is negative). And the whole hours away that it pays.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string FormatOpenDate(int64_t ticks);
// The ticks of a stored value; empty when the text is not an integer or names no sane moment.
std::optional<int64_t> ParseOpenDate(std::string_view text);

// The most hours one absence pays: a clock pushed far ahead never pays a fortune.
inline constexpr int kMaxOfflineHours = 48;

struct OfflineHours {
  int hours = 0;        // whole hours to pay (0 ... kMaxOfflineHours)
  bool backwards = false;  // the clock stands before the stored moment
  bool capped = false;     // more hours had passed than one absence pays
};
OfflineHours HoursAway(int64_t storedTicks, int64_t nowTicks);
