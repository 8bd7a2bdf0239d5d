#pragma once
// A car standing in the way of the player's car in a bonus level. It waits frozen until the
// bonus run starts, then drives straight down the road's centre line (x = 0, along +z) toward
// the player. A trigger volume in front of it reaches further the faster the player comes: when
// the player's car enters it the game drops into slow motion and the player's car loses its
// driver and rolls on into this one. On the crash both cars are thrown about with random spin,
// the player's car loses nine tenths of its speed and the crash speed goes to the bonus level's
// controller, which ends the level.
//
// No driver and no drivetrain: the component moves the physics body on its own object directly.
// Of several enemies, those the player has reached hold the game in slow motion.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/tween/tween.h"

namespace plat {
class BoxCollider;
class Rigidbody;
}  // namespace plat

class EnemyCarBehaviour : public plat::Component {
  PLAT_COMPONENT(EnemyCarBehaviour)
 public:
  // Size and resting centre of the look-ahead volume, in the car's frame (ahead of it).
  static constexpr plat::Vec3 kLookAheadSize{4, 4, 10};
  static constexpr plat::Vec3 kLookAheadCentre{0, 2, 7.5f};
  // How far ahead the volume may reach, and the player's speed per unit of reach.
  static constexpr float kMaxLookAhead = 30;
  static constexpr float kSpeedPerLookAhead = 3;
  // The launch speed added along +z, the slow-motion factor and its ramp.
  static constexpr float kLaunchSpeed = 15;
  static constexpr float kSlowMotionScale = 0.05f;
  static constexpr float kSlowMotionRamp = 0.1f;
  // The physics step at normal speed; slow motion shrinks it with the time scale so physics
  // keeps 50 steps per real second.
  static constexpr float kNormalStep = 0.02f;

  plat::Ref<plat::Rigidbody> _rigidbody;
  plat::Ref<plat::Rigidbody> _playerCarRigidbody;
  plat::Ref<plat::BoxCollider> _triggerCollider;
  float _currentTimeScale = 1;
  bool _crashed = false;
  bool _slowMotionStarted = false;
  bool _gameStarted = false;

  // The centre z of the look-ahead volume for the player's speed.
  static float LookAheadZ(float playerSpeed);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(plat::Collider& other) override;
  void OnCollisionEnter(const plat::Collision& collision) override;
  void Fields(plat::FieldVisitor& f) override;

  // One frame with an explicit frame time (Update passes the real one).
  void Step(float dt);

 private:
  void Launch();
  void HoldOnCentreLine(float dt);
  void StartSlowMotion();
  void TakeOverPlayerCar(plat::GameObject* entered);
  void ThrowAbout(plat::Rigidbody& body);
  plat::Tween timeScaleTween_;
  bool warnedNoPlayer_ = false;
};
