#pragma once
// Where a continued level puts the car back: on the piece the car last touched, moved forward
// past turns; when the turns run to the end of the road, back to the nearest earlier obstacle
// piece that is not a turn.
#include <vector>

struct RoadFlags {
  bool isTurn = false;
  bool isObstacleRoad = false;
};

// hitIndex: the index of the last-touched piece in the road list, -1 when it is not there.
// Returns the chosen index, or -1 (start from the beginning).
int ChooseContinueRoadIndex(const std::vector<RoadFlags>& roads, int hitIndex);
