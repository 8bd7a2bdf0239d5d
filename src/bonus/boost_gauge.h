#pragma once
// The rules of the bonus level's boost gauge and of its camera, kept apart from the scene so they
// can be read and tested on their own.

// The needle's position runs 0..100; a tap counts as good strictly inside the green band.
inline constexpr float kGreenBandLow = 40;
inline constexpr float kGreenBandHigh = 60;
bool IsGoodBoostTap(float boostRange);
// The needle's angle about z, degrees: -40 at 0, +40 at 100.
float NeedleAngle(float boostRange);

// Viewing direction and paddings of the bonus camera.
struct BonusFraming {
  float Pitch = 0, Yaw = 0;
  float PaddingLeft = 0, PaddingRight = 0, PaddingUp = 0, PaddingDown = 0;
};
// The framing at the car's speed: the resting framing at a standstill, opening up to the
// full-speed framing at 50 units/s and beyond.
BonusFraming FramingAtSpeed(float speed, const BonusFraming& fullSpeed);
