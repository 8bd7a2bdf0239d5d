#pragma once
// The player's car's check volume. It puts the car into the framing camera's targets, hands the
// camera targets it meets to the director, knocks spectators over (they fall as ragdolls and
// pay), and at the end-of-ramp hit box launches the car into its final forward tumble.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace plat {
class Rigidbody;
}

class CameraTargetCheck : public plat::Component {
  PLAT_COMPONENT(CameraTargetCheck)
 public:
  static constexpr const char* kRagDollTag = "RagDoll";
  static constexpr const char* kRampEndHitBoxTag = "RampEndHitBox";
  // Operations of other managers, reached through the handler registry.
  static constexpr const char* kAddCoinRagdollHit = "M_Coin.AddCoinRagdollHit";
  static constexpr const char* kNosOff = "M_Nitro.NosOff";
  // Damage sensitivity of the car once it tumbles off the ramp.
  static constexpr float kRampDamageFactor = 1.5f;
  // The tumble: angular velocity about x eased to this over this long.
  static constexpr float kTumbleAngularVelocity = -1;
  static constexpr float kTumbleSeconds = 2;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(plat::Collider& other) override;
  // The tumble is held on the body each physics step: set once a frame instead, a slow frame
  // rate would let the barriers and rails turn the car between frames and toss it off the road.
  void FixedUpdate() override;

  // What an entering collider causes, by the tag of its object.
  void OnEntered(plat::Collider& other);

 private:
  // Makes this object the framing camera's only target.
  void JoinFraming();
  void KnockOverSpectator(plat::Collider& other);
  void LaunchFromRamp(plat::Collider& hitBox);

  struct Tumble {
    plat::Ref<plat::Rigidbody> body;
    float from = 0;     // angular velocity about x at the launch
    float twist = 0;    // yaw share of the x rate, -1..1
    float elapsed = 0;  // physics seconds since the launch
  };
  Tumble tumble_;
};
