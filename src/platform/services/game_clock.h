#pragma once
// The local date and time the game believes it is. It starts at the system clock (or at the
// time given with --now) and advances with unscaled time, so headless runs are repeatable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class GameClock {
 public:
  // "2026-12-23T12:00:00" (local time, seconds optional). Empty optional when malformed.
  static std::optional<int64_t> ParseIso(std::string_view text);
  static std::string FormatIso(int64_t secondsSinceEpoch);

  // Fixes the start; without a call the start is the system clock at first use.
  static void SetStart(int64_t secondsSinceEpoch);
  // Seconds since 1970-01-01 00:00 local time, advancing with unscaled game time.
  static int64_t NowSeconds();
  static double NowSecondsPrecise();
  // 100-nanosecond ticks since 0001-01-01, the 64-bit date-time value the record stores.
  static int64_t NowTicks();
  static int64_t TicksFromSeconds(double secondsSinceEpoch);
  static double SecondsFromTicks(int64_t ticks);
};

}  // namespace plat
