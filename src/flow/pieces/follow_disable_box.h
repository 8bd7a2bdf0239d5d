#pragma once
// A hidden trigger box on the road. The first collider on the "Vehicle" layer that enters it
// cuts the player's throttle and its pull onto the route (LevelRegistry::FollowDisabled), and
// the box switches its collider off so it acts once.
#include "platform/core/component.h"

class FollowDisableBox : public plat::Component {
  PLAT_COMPONENT(FollowDisableBox)
 public:
  void Awake() override;
  void OnTriggerEnter(plat::Collider& other) override;
  // The reaction to an entering collider's object; false when it was ignored.
  bool OnEntered(plat::GameObject& other);
  bool fired() const { return fired_; }

 private:
  bool fired_ = false;
};
