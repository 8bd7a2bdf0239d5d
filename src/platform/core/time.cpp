/*
 * Keeps the single clock record behind the Time accessors, refuses settings that cannot work, and
 * samples the steady and processor clocks.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/log.h"

namespace plat {

TimeState& Time::State() {
  static TimeState state;
  return state;
}

void Time::Reset() { State() = TimeState{}; }

void Time::SetTimeScale(float scale) {
  // NaN compares false with everything, so the range test alone would let it through; a refused
  // value leaves the old scale in place.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("Time scale must be a finite number >= 0");
    return;
  }
  State().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
  if (!std::isfinite(step) || step < 0.0001f) {
    Log::Warning("Physics step length must be at least 0.0001 s");
    return;
  }
  State().fixedDeltaTime = step;
}

}  // namespace plat

namespace plat {

double Time::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {
double CpuClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
}  // namespace

double Time::ThreadCpuMs() { return CpuClockMs(CLOCK_THREAD_CPUTIME_ID); }
double Time::ProcessCpuMs() { return CpuClockMs(CLOCK_PROCESS_CPUTIME_ID); }

// frameStartedAt must come from SteadySeconds too: a start of 12.000 read at 12.005 gives 5 ms.
double Time::frameElapsedMs() { return (SteadySeconds() - State().frameStartedAt) * 1000.0; }

}  // namespace plat
