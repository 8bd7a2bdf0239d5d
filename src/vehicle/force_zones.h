#pragma once
// The small physical devices of the road: gravity zones that press the player's car onto the
// road, push it on while the screen is held, pull it to the zone's centre line and draw it
// towards the end road; and bodies that shuttle between two points.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

namespace plat {
class Rigidbody;
}

// An invisible zone (tag "ExtraGravity", a trigger volume): its mesh is hidden at creation.
class ExtraGravityBox : public plat::Component {
  PLAT_COMPONENT(ExtraGravityBox)
 public:
  static constexpr const char* kTag = "ExtraGravity";
  void Awake() override;
};

// On the player's car, next to its trigger volume: applies the zone's forces every physics step
// in which that volume overlaps a zone. Trigger calls reach it although it switches itself off.
class ExtraGravityCheck : public plat::Component {
  PLAT_COMPONENT(ExtraGravityCheck)
 public:
  int COMLayerMask = 0;
  // 0..1, grows by the step length while the screen is held.
  float forceK = 0;

  void OnEnable() override { SetEnabled(false); }
  void OnTriggerEnter(plat::Collider& other) override { Apply(other); }
  void OnTriggerStay(plat::Collider& other) override { Apply(other); }
  // One step of the zone's forces on the level's current car, with `fingers` touching.
  void Step(const plat::Transform& zone, float dt, int fingers);
  void Fields(plat::FieldVisitor& f) override;

 private:
  void Apply(plat::Collider& other);
};

// A body that moves back and forth between two points at Speed.
class MoveRB : public plat::Component {
  PLAT_COMPONENT(MoveRB)
 public:
  plat::Vec3 StartPosition{0};
  plat::Vec3 EndPosition{0};
  float Speed = 10;
  bool UseRBMovePosition = false;
  plat::Vec3 GlobalStartPosition{0};
  plat::Vec3 GlobalEndPosition{0};
  plat::Vec3 TargetPosition{0};
  plat::Ref<plat::Rigidbody> RB;

  // One step of length dt.
  void Step(float dt);
  void Start() override;
  void FixedUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  bool started_ = false;
};
