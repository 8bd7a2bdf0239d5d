// The values the preference store keeps and the texts the game turns into values: keys and
// values of any bytes round-trip, and date texts either parse or are refused.
#include "fuzz_common.h"
#include "platform/services/game_clock.h"
#include "platform/services/prefs_store.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::PrefStore& store = [] () -> plat::PrefStore& {
    static plat::PrefStore s;
    s.Open(":memory:");
    return s;
  }();
  fuzzing::Scratch();
  fuzzing::ResetLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Key and value from the two halves of the input.
  const std::string_view key = text.substr(0, size / 2);
  const std::string_view value = text.substr(size / 2);
  store.SetString(key, value);
  if (store.GetString(key) != value) __builtin_trap();
  int32_t n = 0;
  std::memcpy(&n, data, std::min(size, sizeof n));
  store.SetInt(key, n);
  if (store.GetInt(key, n == INT32_MAX ? 0 : n + 1) != n) __builtin_trap();
  if (!store.HasKey(key)) __builtin_trap();
  store.DeleteKey(key);
  if (store.HasKey(key)) __builtin_trap();

  if (auto seconds = plat::GameClock::ParseIso(text)) {
    // What parses formats back to a text that parses to the same moment.
    const std::string again = plat::GameClock::FormatIso(*seconds);
    if (plat::GameClock::ParseIso(again) != seconds) __builtin_trap();
    const int64_t ticks = plat::GameClock::TicksFromSeconds(double(*seconds));
    (void)plat::GameClock::SecondsFromTicks(ticks);
  }
  return 0;
}
