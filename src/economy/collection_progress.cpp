/*
 * Turns a level number and the unlock table into the fill of a collection bar, its percentage text
 * and a weighted car pick. The functions keep no state; the table must have passed
 * OpeningOrderProblem first, since the others index its last three entries unchecked.
 */
#include "economy/collection_progress.h"

#include <cfenv>
#include <cmath>

std::string OpeningOrderProblem(const std::vector<int>& o) {
  if (o.size() < 3) return "it needs at least three entries, it has " + std::to_string(o.size());
  for (size_t i = 1; i < o.size(); ++i) {
    if (o[i] <= o[i - 1]) return "entry " + std::to_string(i) + " (" + std::to_string(o[i]) + ") is not above the one before it";
  }
  if (o[0] <= 0) return "its first entry must be above 0";
  return {};
}

// With the table {3, 8, 15, 25, 40} and level 10, the gap 8 to 15 matches: silhouette 2, k = 7, d
// = 8, so the bar runs from 1/7 to 2/7 unless shownFill is already higher.
SiluetProgress ComputeSiluetProgress(const std::vector<int>& o, int ln, float shownFill, float comingSoonEnd) {
  const int n = int(o.size());
  SiluetProgress p;
  float d = 0;
  if (ln <= o[0]) {
    p.silhouette = 0;
    p.k = float(o[0]);
  } else if (ln <= o[n - 3]) {
    for (int i = 0; i <= n - 4; ++i) {
      if (o[i] < ln && ln <= o[i + 1]) {
        p.silhouette = i + 1;
        p.k = float(o[i + 1] - o[i]);
        d = float(o[i]);
        break;
      }
    }
  } else if (ln <= o[n - 2]) {
    // The last car fills only to two thirds by its own level.
    p.silhouette = n - 2;
    // Dividing by 0.66 stretches the span: a gap of 10 gives k of about 15.15, so the tenth level
    // ends at 0.66.
    p.k = float(o[n - 2] - o[n - 3]) / 0.66f;
    d = float(o[n - 3]);
  } else {
    p.silhouette = n - 2;
    p.k = float(o[n - 1]);
    p.beginFill = 0.66f;
    p.endFill = comingSoonEnd;
    p.comingSoon = true;
    return p;
  }
  p.beginFill = std::max(shownFill, (float(ln) - 1 - d) / p.k);
  p.endFill = (float(ln) - d) / p.k;
  p.comingSoon = p.silhouette == n - 2;
  return p;
}

int LevelSpan(const std::vector<int>& o, int ln) {
  const int n = int(o.size());
  if (ln <= o[0]) return o[0];
  if (ln > o[n - 2]) return o[n - 1];
  for (int i = 0; i <= n - 3; ++i) {
    if (o[i] < ln && ln <= o[i + 1]) return o[i + 1] - o[i];
  }
  return o[n - 1];
}

int PercentOf(float fill) {
  const float percent = fill * 100.0f;  // single precision, as the bar holds it
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const int rounded = int(std::nearbyint(percent));
  std::fesetround(saved);
  return rounded;
}

std::string PercentLabel(float fill, const std::string& unlockedWord) {
  return "%" + std::to_string(PercentOf(fill)) + " " + unlockedWord;
}

int PickByWeight(const std::vector<int>& weights, const std::function<int(int)>& uniformBelow) {
  long long sum = 0;
  for (int w : weights) sum += std::max(w, 0);
  if (sum <= 0) return 0;
  // The cap keeps the sum within int. For weights {2, 0, 3}, r = 2 passes the first two and picks
  // index 2.
  const int r = uniformBelow(int(std::min<long long>(sum, 1 << 30)));
  long long running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += std::max(weights[i], 0);
    if (running > r) return int(i);
  }
  return 0;
}
