#pragma once
// The calls the damage and obstacle components make into the rest of the game: the repair
// offer's damage counter, the level's damage count, the coin payouts of barriers and spectators
// and the heavy vibration. Kept in one place so each component stays free of the managers.
namespace plat {
class GameObject;
}

namespace damage_calls {

// With the repair variant in force, the repair offer counts one more damage event.
void RefreshRepairOffer();
// The level's current car counts one more accepted hit (whichever vehicle was hit).
void CountHitOnCurrentCar();
// A barrier of the end-road line was knocked over: its combo pays out.
void HitComboBarrier(int comboNumber);
// A spectator was knocked over.
void RagdollHit();
void ImpactFeedbackHeavy();

}  // namespace damage_calls
