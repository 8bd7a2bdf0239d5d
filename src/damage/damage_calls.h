#pragma once
// The calls the damage and obstacle components make into the rest of the game: the repair
// offer's damage counter, the level's damage count and the heavy vibration.
namespace plat {
class GameObject;
}

namespace damage_calls {

// With the repair variant in force, the repair offer counts one more damage event.
void RefreshRepairOffer();
// The level's current car counts one more accepted hit (whichever vehicle was hit).
void CountHitOnCurrentCar();
void ImpactFeedbackHeavy();

}  // namespace damage_calls
