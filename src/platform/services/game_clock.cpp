/*
 * Keeps the game's local time as a fixed start plus the unscaled run time, and converts between
 * seconds, ISO text and ticks. Seconds are counted from 1970 as if local wall-clock time were UTC,
 * so no time zone enters the conversions. The start is set by SetStart() or, failing that, by the
 * first reading of the clock.
 */
#include "platform/services/game_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/time.h"

namespace plat {
namespace {
// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kEpochTicks = 621355968000000000LL;
// One tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10000000LL;

// The start is the local time at which unscaled time was zero, not the time of the first call.
struct ClockState {
  bool started = false;
  int64_t start = 0;
};
ClockState& C() {
  static ClockState state;
  return state;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4, yoe 369, doy 306 and doe
  // 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + int64_t(doe) - 719468;
}

// The inverse of DaysFromCivil(): day 0 gives yoe 369, doy 306 and mp 10, which become 1 January,
// and the last line moves the year from 1969 to 1970.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}

int64_t SystemLocalSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) * 86400 +
         local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}
}  // namespace

std::optional<int64_t> GameClock::ParseIso(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::string t(text);
  int n = std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s);
  if (n < 3) n = std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s);
  // Three fields are a date at midnight, five lack the seconds and six are complete; four would be
  // an hour without minutes.
  if (n != 3 && n != 5 && n != 6) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) {
    return std::nullopt;
  }
  return DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s;
}

std::string GameClock::FormatIso(int64_t secs) {
  // Rounds down, so the remainder is never negative: -1 gives day -1 and 86399 seconds, which is
  // 1969-12-31T23:59:59.
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  int64_t rem = secs - days * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", (long long)y, m, d,
                (long long)(rem / 3600), (long long)(rem / 60 % 60), (long long)(rem % 60));
  return buf;
}

void GameClock::SetStart(int64_t secondsSinceEpoch) {
  C().started = true;
  // Removes the whole seconds already run: at 12.7 s the start is 12 s earlier, and the clock
  // reads the given time plus 0.7 s.
  C().start = secondsSinceEpoch - int64_t(Time::unscaledTimeAsDouble());
}

double GameClock::NowSecondsPrecise() {
  if (!C().started) {
    C().started = true;
    C().start = SystemLocalSeconds() - int64_t(Time::unscaledTimeAsDouble());
  }
  return double(C().start) + Time::unscaledTimeAsDouble();
}

// Floor rather than a cast, which would round times before 1970 upwards.
int64_t GameClock::NowSeconds() { return int64_t(std::floor(NowSecondsPrecise())); }

int64_t GameClock::TicksFromSeconds(double s) { return kEpochTicks + int64_t(std::llround(s * kTicksPerSecond)); }

// Subtracted as integers first, because a tick count of this size has more digits than a double
// holds exactly.
double GameClock::SecondsFromTicks(int64_t ticks) { return double(ticks - kEpochTicks) / double(kTicksPerSecond); }

int64_t GameClock::NowTicks() { return TicksFromSeconds(NowSecondsPrecise()); }

}  // namespace plat
