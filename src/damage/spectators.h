#pragma once
// The spectators along the end road. Each stands animated (its limbs are kinematic bodies joined
// to its torso by hinges); knocked over, its hit box and animator go off and the limbs fall as a
// ragdoll. The group idles out of step and cheers when the level is won.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Animator;
class BoxCollider;
class Rigidbody;
}  // namespace plat

class Character : public plat::Component {
  PLAT_COMPONENT(Character)
 public:
  // Found on first use (the group may ask before this spectator woke).
  plat::Animator* animator();
  bool IsRagdoll() const { return released_; }
  // Knocked over: hit box and animator off; the limbs fall on the next frame.
  void Hit();

  void Awake() override;
  void Update() override;

 private:
  void ReleaseLimbs();
  void FindParts();
  bool found_ = false;
  plat::Ref<plat::BoxCollider> hitBox_;
  plat::Ref<plat::Animator> animator_;
  std::vector<plat::Ref<plat::Rigidbody>> limbs_;
  bool released_ = false;
};

class Characters : public plat::Component {
  PLAT_COMPONENT(Characters)
 public:
  std::vector<plat::Ref<Character>> CharacterArray;
  static plat::Ref<Characters> II;
  static Characters* I() { return II.get(); }

  // Every spectator still there cheers, each with one of the six cheers, out of step.
  void WinAnimation();

  void Awake() override;
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  uint32_t crowdState_ = 1;
};

// A figure that becomes a ragdoll the moment it stands directly in a level.
class womanThrow : public plat::Component {
  PLAT_COMPONENT(womanThrow)
 public:
  plat::Ref<plat::GameObject> animation;
  plat::Ref<plat::GameObject> ragdoll;

  bool Checked() const { return check; }
  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  bool check = false;
};
