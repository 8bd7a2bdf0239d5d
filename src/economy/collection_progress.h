#pragma once
// The arithmetic of the car collection: from the stored level number and the unlock table (the
// level numbers at which the cars open) which silhouette fills, from where to where, how big one
// level's step is, and the weighted pick of the next car among the opened ones.
#include <functional>
#include <string>
#include <vector>

struct SiluetProgress {
  int silhouette = 0;      // child of the silhouette container (shows car silhouette + 1)
  float k = 1;             // levels the bar spans (one level fills 1 / k)
  float beginFill = 0;
  float endFill = 0;
  bool comingSoon = false; // the last car: shown as coming, never unlocked by play
};

// The unlock table must hold at least three ascending entries. Empty when it is usable,
// otherwise why not.
std::string OpeningOrderProblem(const std::vector<int>& order);

// `shownFill` is what the bar shows now (progress bought with a video is never shown going
// back); `comingSoonEnd` is the random end value of the last car's bar (0.75 ... 0.85).
SiluetProgress ComputeSiluetProgress(const std::vector<int>& order, int levelNumber, float shownFill,
                                     float comingSoonEnd);
// The levels the car in progress spans, which sizes the video offer's bonus.
int LevelSpan(const std::vector<int>& order, int levelNumber);
// The percentage written on a bar: fill x 100 rounded to the nearest integer, halves to even.
int PercentOf(float fill);
// "%{0} {1}": the percentage and the translation of "unlocked!".
std::string PercentLabel(float fill, const std::string& unlockedWord);

// Index drawn by weight: r uniform in [0, sum), the first index whose running sum exceeds r;
// 0 when the weights sum to 0 or less. Negative weights count as 0.
int PickByWeight(const std::vector<int>& weights, const std::function<int(int)>& uniformBelow);
