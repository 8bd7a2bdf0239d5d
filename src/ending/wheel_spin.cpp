/*
 * Plain arithmetic on level numbers and wheel angles, with no state kept between calls.
 */
#include "ending/wheel_spin.h"

#include <algorithm>
#include <cmath>

namespace wheel_spin {

int Stage(const std::vector<int>& o, int l) {
  const int n = int(o.size());
  for (int i = 0; i + 1 < n && i <= n - 3; ++i) {
    if (o[i] <= l && l < o[i + 1]) return i + 1;
  }
  if (n >= 3 && l >= o[n - 3]) return n - 2;
  return 0;
}

float PinAngle(float a) { return std::clamp(std::fmod(a + kSegmentDegrees / 2, kSegmentDegrees), -999.0f, 0.0f); }

int Segment(float a) { return int(std::trunc(a / kSegmentDegrees)); }

int SlotUnderPointer(float a) {
  // The remainder keeps the dividend's sign: a = 36 gives -1, which the next line turns into slot
  // 9.
  const int k = int(std::lround(-a / kSegmentDegrees)) % kSegments;
  return k < 0 ? k + kSegments : k;
}

}  // namespace wheel_spin
