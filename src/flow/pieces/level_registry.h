#pragma once
// The level's important points, registered by the pieces themselves when they are created so
// the managers never search the scene for them. The level manager reads these slots (and level
// creation sets CurrentLevel); every slot reads null once its object is destroyed.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/types.h"

class Level;
class LevelCompleteBox;
class LevelWater;

class LevelRegistry {
 public:
  static LevelRegistry& I();

  // The level being played (a level registers itself at creation; level creation may also set it).
  plat::Ref<Level> CurrentLevel;
  // The finish box of the current level.
  plat::Ref<LevelCompleteBox> CurrentLevelCompleteBox;
  // The water under the current level's road, when it has any.
  plat::Ref<LevelWater> CurrentLevelWater;
  // Where the end road leads (its far end); the object too, for code that follows it.
  plat::Vec3 CurrentEndRoadTarget{0};
  plat::Ref<plat::GameObject> CurrentEndRoadTargetObject;
  // The best-distance marker of the end road (registered by that marker's own component).
  plat::Ref<plat::Component> EndRoadBestDistance;

  // Raised when the car drives into a follow-disable box: the player's driving input listens
  // and drops its throttle and its pull onto the route.
  plat::Event<> FollowDisabled;

  // Empties every slot (a new game scene, or a test).
  void Reset();
};
