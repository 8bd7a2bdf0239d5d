#pragma once
// Obstacles that burst into physics pieces when the car reaches them: a wall of loose blocks, a
// glass pane that shatters, and a wall that lets its balls roll and flings its broken pieces.
// An editor-only hit marker lives here too. Each reports whether it has broken (the dump's
// obstacle count reads it).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Collider;
class MeshFilter;
class MeshRenderer;
class Rigidbody;
}  // namespace plat

// A wall whose blocks stand kinematic until anything enters its trigger volume.
class ObstacleWall : public plat::Component {
  PLAT_COMPONENT(ObstacleWall)
 public:
  bool IsBroken() const { return broken_; }
  void Awake() override;
  void OnTriggerEnter(plat::Collider& other) override;

 private:
  plat::Ref<plat::Collider> collider_;
  std::vector<plat::Ref<plat::Rigidbody>> bodies_;
  bool broken_ = false;
};

// A pane that shatters: the whole pane hides, the pieces fly from the car and vanish.
class ObstacleGlassHammer : public plat::Component {
  PLAT_COMPONENT(ObstacleGlassHammer)
 public:
  std::vector<plat::Ref<plat::Rigidbody>> Rigidbodies;
  plat::Ref<plat::GameObject> BrokenGlassCont;
  plat::Ref<plat::GameObject> Glass;

  bool IsBroken() const { return broken_; }
  void OnTriggerEnter(plat::Collider& other) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  bool broken_ = false;
  bool warned_ = false;  // the template lacks the pane or its pieces
};

// A wall that gives way on the first collision after a grace second: its balls drop and roll,
// its broken pieces are flung towards the wall's parent.
class ObstacleRollBallWall : public plat::Component {
  PLAT_COMPONENT(ObstacleRollBallWall)
 public:
  std::vector<plat::Ref<plat::Rigidbody>> BrokenRigidBodies;
  std::vector<plat::Ref<plat::Rigidbody>> BallRigidbodies;
  plat::Ref<plat::GameObject> roll_ball_wall_broken;
  static constexpr float kGraceSeconds = 1;

  bool IsBroken() const { return broken_; }
  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const plat::Collision& collision) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine OnEnableIE();
  plat::Ref<plat::Collider> collider_;
  bool broken_ = false;
};

// A marker drawn only while the level is edited: its mesh goes at creation.
class ObstacleHitCheck : public plat::Component {
  PLAT_COMPONENT(ObstacleHitCheck)
 public:
  void Awake() override;
};
