#pragma once
// Records of things that happen all the time (advertising calls, analytics events, haptics, log
// lines) are kept for the state dump, but only the most recent ones: a long session keeps the
// last kKeptRecords and counts the rest, so memory stays flat however long the game runs.
#include <cstddef>

namespace plat {

inline constexpr size_t kKeptRecords = 1000;

// Drops the oldest records beyond kKeptRecords, counting them in `dropped`.
template <class Container>
void KeepRecent(Container& records, size_t& dropped) {
  if (records.size() <= kKeptRecords) return;
  const size_t extra = records.size() - kKeptRecords;
  records.erase(records.begin(), records.begin() + extra);
  dropped += extra;
}

}  // namespace plat
