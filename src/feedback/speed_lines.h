#pragma once
// Streaks rushing past the edges of the screen when the player's car is near its top speed:
// thin white wedges pointing at the middle of the screen, each on its own loop, fading in over
// the last part of the speed range. Shares are of the speed the driver holds the car at, so a
// car at its top speed shows some of them and the nitro, which pushes well past it, all.
// Drawn as one interface graphic over the scene.
#include <array>

#include "platform/ui/graphic.h"

class SpeedLines : public plat::Graphic {
  PLAT_COMPONENT(SpeedLines)
 public:
  float FromShare = 0.8f;   // of the car's top speed: the lines start to show
  float FullShare = 1.4f;   // and are fully there (past the top speed: the nitro)
  float Length = 300.0f;    // interface units of one streak
  float Width = 11.0f;      // at its base, on the screen's edge

  // 0 .. 1: how strongly the lines show at `speed` for a car whose top speed is `topSpeed`.
  static float Strength(float speed, float topSpeed, float fromShare, float fullShare);
  // The speed, in units per second, that the car's driver holds it at; 0 without a driver.
  static float TopSpeedOf(const plat::GameObject& car);
  float strength() const { return strength_; }
  // How far from the middle of a rectangle of half size `half` the line along the unit `dir`
  // meets its edge.
  static float EdgeDistance(plat::Vec2 half, plat::Vec2 dir);

  void Update() override;
  void Populate(plat::UiDrawList& list, const plat::UiDrawContext& ctx) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  static constexpr int kLines = 28;
  float strength_ = 0;
  float clock_ = 0;
};
