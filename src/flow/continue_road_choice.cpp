/*
 * Scans forward for a piece that is not a turn, then backward from where that scan stopped.
 */
#include "flow/continue_road_choice.h"

#include <algorithm>

int ChooseContinueRoadIndex(const std::vector<RoadFlags>& roads, int hitIndex) {
  const int count = int(roads.size());
  if (hitIndex < 0 || hitIndex >= count) return -1;
  int e = hitIndex;
  while (true) {
    if (!roads[e].isTurn) return e;
    // The walk moves no further than count - 2: with 6 pieces, index 4.
    if (e < count - 2) {
      ++e;
      continue;
    }
    break;
  }
  for (int i = std::clamp(e, 0, 9999); i >= 0; --i) {
    if (i < count && roads[i].isObstacleRoad && !roads[i].isTurn) return i;
  }
  return -1;
}
