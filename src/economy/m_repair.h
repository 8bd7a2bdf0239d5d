#pragma once
// The repair offer: the damage events the car takes are counted, and once more than ten have
// been counted and the car has just cleared an obstacle (while a video is ready), a repair
// button shows. Watching the video rebuilds the level with a fresh car where the old one was,
// or from the continue point when it was inside an obstacle or a turn.
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

class Level;
class Road;

class M_Repair : public plat::Component, public ManagerSlot<M_Repair> {
  PLAT_COMPONENT(M_Repair)
 public:
  static constexpr float kDamageEventsBeforeOffer = 10;

  plat::Ref<plat::GameObject> ButtonRepairRewardedVideo;
  float CarDamageCounter = 0;
  plat::Vec3 CarLastPosition{0, 0, 0};
  bool IsCarRepair = false;
  int LastHitRoadIndex = -1;

  void CarRepair_RefreshDamageStatus();
  void ObstacleCrossed();
  void CarRepair();
  void CarRepairRewardedWatched(bool _watched);
  void Reset();
  // The level creation's repair placement: a repaired car stands where the old one was, on the
  // road piece it was on (or the end road), facing along it. Always resets the repair state.
  void PlaceRepairedCar(plat::GameObject& car, Level& level);

  void Awake() override { II = this; }
  void Start() override { Reset(); }
  // Leaving an obstacle piece for a plain one counts as clearing the obstacle.
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Ref<Road> lastRoad_;
};

// On an interface node with two children: the second shows in a level with exactly one obstacle
// piece while a video is ready, the first in every other case.
class RepairOff : public plat::Component {
  PLAT_COMPONENT(RepairOff)
 public:
  void OnEnable() override;
};
