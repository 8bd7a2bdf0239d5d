/*
 * Tracks payments the labels still hold back: Hide adds an entry, Reveal moves its shown part,
 * Finish drops it, and Hidden sums what remains.
 */
#include "economy/coin_count_up.h"

#include <algorithm>

int CoinCountUp::Hide(int amount) {
  entries_.push_back({nextId_, amount, 0});
  return nextId_++;
}

void CoinCountUp::Reveal(int id, float shown) {
  for (Entry& e : entries_) {
    if (e.id != id) continue;
    const int s = int(shown);  // truncated toward zero, as the counter steps
    e.shown = e.amount >= 0 ? std::clamp(s, 0, e.amount) : std::clamp(s, e.amount, 0);
  }
}

void CoinCountUp::Finish(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void CoinCountUp::FinishAll() { entries_.clear(); }

int CoinCountUp::Hidden() const {
  // Summed in 64 bits so overlapping large payments do not overflow midway.
  long long hidden = 0;
  for (const Entry& e : entries_) hidden += e.amount - e.shown;
  return int(hidden);
}
