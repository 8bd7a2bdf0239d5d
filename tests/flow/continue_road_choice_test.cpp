#include "flow/continue_road_choice.h"

#include <gtest/gtest.h>

namespace {
constexpr RoadFlags S{false, false};  // straight
constexpr RoadFlags O{false, true};   // obstacle
constexpr RoadFlags T{true, false};   // turn
constexpr RoadFlags TO{true, true};   // turn with an obstacle
}  // namespace

TEST(ContinueRoadChoice, TableOfRoads) {
  struct Case {
    std::vector<RoadFlags> roads;
    int hit;
    int expected;
  };
  const Case cases[] = {
      {{S, O, S, T, S, S}, 2, 2},     // a straight piece is used as it is
      {{S, O, T, T, S, S}, 2, 4},     // a run of turns is walked forward
      {{S, O, S, T, T, S}, 3, 1},     // turns up to the second-to-last piece: back to the obstacle
      {{S, O, S, S, T, T}, 4, 1},     // a turn at the second-to-last piece
      {{S, O, S, S, S, T}, 5, 1},     // the last piece is a turn
      {{S, TO, S, S, T, T}, 4, -1},   // an obstacle on a turn does not count
      {{S, S, S, T, T, S}, 3, -1},    // no obstacle before: start over
      {{S, O, S}, -1, -1},            // the touched piece is not in the list
      {{S, O, S}, 7, -1},
      {{}, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseContinueRoadIndex(c.roads, c.hit), c.expected) << "hit " << c.hit << " of " << c.roads.size();
  }
}
