/*
 * Packs a tick count with a local-time mark into one signed integer kept as text, reads it back,
 * and measures the whole hours between two moments. Both moments come from the caller, since
 * nothing here reads a clock.
 */
#include "economy/open_date.h"

#include <charconv>

namespace {
constexpr uint64_t kLocalKind = 1ULL << 63;
constexpr uint64_t kTicksMask = (1ULL << 62) - 1;
constexpr int64_t kTicksPerHour = 36'000'000'000LL;
// Year 10000: the packed form holds no later moment.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
}  // namespace

std::string FormatOpenDate(int64_t ticks) {
  const uint64_t packed = (uint64_t(ticks) & kTicksMask) | kLocalKind;
  return std::to_string(int64_t(packed));
}

std::optional<int64_t> ParseOpenDate(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  // The mask drops bits 62 and 63, so only the ticks are left whatever mark the text carried.
  const int64_t ticks = int64_t(uint64_t(value) & kTicksMask);
  if (ticks <= 0 || ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

OfflineHours HoursAway(int64_t storedTicks, int64_t nowTicks) {
  OfflineHours out;
  const int64_t elapsed = nowTicks - storedTicks;
  if (elapsed < 0) {
    out.backwards = true;
    return out;
  }
  // Division drops the started hour: 1 h 59 min pays 1. An absence of 48 h 59 min pays 48
  // uncapped, while 49 h is cut to 48 and marked capped.
  const int64_t hours = elapsed / kTicksPerHour;
  out.capped = hours > kMaxOfflineHours;
  out.hours = int(out.capped ? kMaxOfflineHours : hours);
  return out;
}
