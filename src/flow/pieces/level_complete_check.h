#pragma once
// On the car's check volume: entering the finish box completes the level, touching a coin picks
// it up. Both go to their managers' registered operations ("M_Game.GameComplete",
// "M_Coin.HitCoin" with the coin as the caller); the managers ignore repeats.
#include "platform/core/component.h"

class LevelCompleteCheck : public plat::Component {
  PLAT_COMPONENT(LevelCompleteCheck)
 public:
  static constexpr const char* kGameComplete = "M_Game.GameComplete";
  static constexpr const char* kHitCoin = "M_Coin.HitCoin";

  void OnTriggerEnter(plat::Collider& other) override;
  // What an entering collider's object does to the car, by its tag.
  void OnEntered(plat::GameObject& other);
};
