#pragma once
// What the coin labels show while payments count up. The wallet already holds every payment in
// full (a kill loses nothing); the labels reveal each one over its count-up, so the shown total
// is the stored one minus what is still hidden. Count-ups that overlap simply add up.
#include <vector>

class CoinCountUp {
 public:
  // A payment of `amount` that the labels should not show yet. Returns its id.
  int Hide(int amount);
  // The part of payment `id` shown so far (from 0 to its amount, truncated toward zero).
  void Reveal(int id, float shown);
  // Payment `id` is shown in full.
  void Finish(int id);
  void FinishAll();

  // The coins not shown yet (negative for a payment that takes coins).
  int Hidden() const;
  int Running() const { return int(entries_.size()); }

 private:
  struct Entry {
    int id;
    int amount;
    int shown;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};
