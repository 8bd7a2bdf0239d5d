#pragma once
// The arithmetic of the wheel of fortune: which stage of the car collection the player is at,
// where the pointer leans, and which segment is passing it.
#include <vector>

namespace wheel_spin {

inline constexpr int kSegments = 10;
inline constexpr float kSegmentDegrees = 36.0f;

// The collection stage for level number L with the opening order O: i + 1 for the first i in
// 0 ... len(O) - 3 with O[i] <= L < O[i + 1]; len(O) - 2 from O[len(O) - 3] on; 0 when no car has
// opened yet (or O is too short to say).
int Stage(const std::vector<int>& openingOrder, int levelNumber);
// The pointer's lean at wheel angle a: the remainder of (a + 18) over 36 with the sign of a + 18,
// never above 0, so it flicks back at every segment edge.
float PinAngle(float wheelAngle);
// The segment passing the pointer: a / 36 truncated toward zero.
int Segment(float wheelAngle);
// The slot under the pointer (at angle 0) when the wheel stands at angle a, slot k sitting at
// 36 k degrees on the wheel.
int SlotUnderPointer(float wheelAngle);

}  // namespace wheel_spin
