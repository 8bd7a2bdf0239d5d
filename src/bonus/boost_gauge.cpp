/*
 * Pure arithmetic for the boost gauge and the bonus camera: nothing here keeps state, so each
 * result depends on the arguments alone.
 */
#include "bonus/boost_gauge.h"

#include <algorithm>

namespace {
constexpr float kNeedleSweep = 80;
constexpr float kFullFramingSpeed = 50;
constexpr BonusFraming kResting{157, 0, 3.6f, 3.2f, 5.3f, 5.6f};

float Toward(float rest, float full, float k) { return rest + k * (full - rest); }
}  // namespace

bool IsGoodBoostTap(float boostRange) { return boostRange > kGreenBandLow && boostRange < kGreenBandHigh; }

float NeedleAngle(float boostRange) { return boostRange / 100 * kNeedleSweep - kNeedleSweep / 2; }

BonusFraming FramingAtSpeed(float speed, const BonusFraming& full) {
  // At 25 units/s k is 0.5, halfway between the two framings; above 50 it stays 1.
  const float k = std::min(speed / kFullFramingSpeed, 1.0f);
  BonusFraming f;
  f.Pitch = Toward(kResting.Pitch, full.Pitch, k);
  // The resting yaw is 0, so scaling alone is the same blend.
  f.Yaw = k * full.Yaw;
  f.PaddingLeft = Toward(kResting.PaddingLeft, full.PaddingLeft, k);
  f.PaddingRight = Toward(kResting.PaddingRight, full.PaddingRight, k);
  f.PaddingUp = Toward(kResting.PaddingUp, full.PaddingUp, k);
  f.PaddingDown = Toward(kResting.PaddingDown, full.PaddingDown, k);
  return f;
}
