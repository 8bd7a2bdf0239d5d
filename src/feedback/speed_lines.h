#pragma once
// Streaks rushing past the edges of the screen when the player's car is near its top speed:
// thin white wedges pointing at the middle of the screen, each on its own loop, fading in over
// the last part of the speed range. Drawn as one interface graphic over the scene.
#include <array>

#include "platform/ui/graphic.h"

class SpeedLines : public plat::Graphic {
  PLAT_COMPONENT(SpeedLines)
 public:
  float FromShare = 0.6f;   // of the car's top speed: the lines start to show
  float FullShare = 0.9f;   // and are fully there
  float Length = 260.0f;    // interface units of one streak
  float Width = 6.0f;

  // 0 .. 1: how strongly the lines show at `speed` for a car whose top speed is `topSpeed`.
  static float Strength(float speed, float topSpeed, float fromShare, float fullShare);

  void Update() override;
  void Populate(plat::UiDrawList& list, const plat::UiDrawContext& ctx) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  static constexpr int kLines = 28;
  float strength_ = 0;
  float clock_ = 0;
};
