/*
 * Moves a car along the line x = 0 and stages its crash with the player's car. Awake adds a
 * trigger box to the car and Start holds the body kinematic until Step sees the bonus level begin
 * and calls Launch. From then on Step pulls the car towards the line, and it shifts the trigger
 * further ahead as the player goes faster. A vehicle entering the trigger starts slow motion and
 * loses its driver; a collision throws both bodies about. The flags _gameStarted,
 * _slowMotionStarted and _crashed let each stage happen once, and OnDisable restores the time
 * settings.
 */
#include "drivers/enemy_car_behaviour.h"

#include <algorithm>
#include <cstring>

#include "bonus/bonus_level_controller.h"
#include "drivers/user_input.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_manager.h"

PLAT_REGISTER_COMPONENT(EnemyCarBehaviour);

namespace {
// What the player's car loses when an enemy takes it over: its driver and what reacts to the
// road (camera switches, the finish, praise texts). Named by type, so a part that a car does
// not carry is simply not there.
constexpr const char* kTakenOverParts[] = {"CameraTargetCheck", "UserInput", "WaypointProgressTracker",
                                           "LevelCompleteCheck", "TextFeedbackCheck"};
constexpr float kThrowTorque = 50;
constexpr plat::Vec3 kThrowLift{0, 10, 0};
constexpr float kPlayerSpeedKept = 0.1f;
constexpr float kCrashMaxAngularVelocity = 100;
constexpr float kCrashAngularDrag = 1;

int VehicleLayer() { return plat::Layers::NameToLayer("Vehicle"); }

// Only objects on the from layer change, so children placed on other layers keep them.
void MoveToEnemyLayer(plat::GameObject* object, int from, int to) {
  if (object->layer() == from) object->SetLayer(to);
  for (plat::GameObject* child : object->children()) MoveToEnemyLayer(child, from, to);
}

void CollectTakenOverParts(plat::GameObject* o, std::vector<plat::Component*>& out) {
  for (const auto& c : o->components()) {
    for (const char* type : kTakenOverParts) {
      if (std::strcmp(c->TypeName(), type) == 0) out.push_back(c.get());
    }
  }
  for (plat::GameObject* child : o->children()) CollectTakenOverParts(child, out);
}

// Collects first and destroys afterwards, so the walk never runs over component lists that are
// being changed.
void DestroyPartsOfCar(plat::GameObject* car) {
  std::vector<plat::Component*> doomed;
  CollectTakenOverParts(car, doomed);
  for (plat::Component* c : doomed) car->scene()->Destroy(c);
}
}  // namespace

float EnemyCarBehaviour::LookAheadZ(float playerSpeed) {
  return std::min(playerSpeed / kSpeedPerLookAhead, kMaxLookAhead);
}

void EnemyCarBehaviour::Awake() {
  _rigidbody = GetComponent<plat::Rigidbody>();
  auto* trigger = gameObject()->AddComponent<plat::BoxCollider>();
  trigger->size = kLookAheadSize;
  trigger->center = kLookAheadCentre;
  trigger->SetTrigger(true);
  _triggerCollider = trigger;
  _currentTimeScale = 1;
  // The enemy must not be taken for the player's car by anything that looks for "Vehicle".
  const int vehicle = VehicleLayer();
  const int enemy = plat::Layers::NameToLayer("BonusLevelEnemyCar");
  if (vehicle >= 0 && enemy >= 0) {
    MoveToEnemyLayer(gameObject(), vehicle, enemy);
    // The root is moved even when it was on some other layer, which the recursive pass would have
    // skipped.
    gameObject()->SetLayer(enemy);
  }
  if (plat::Rigidbody* body = _rigidbody.get()) body->Refresh();
  if (!_rigidbody) plat::Log::Warning(name(), "EnemyCarBehaviour without a Rigidbody: it stays put");
}

void EnemyCarBehaviour::Start() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  // Looked up once: if no car is in play at this moment the reference stays empty, and Step and
  // OnCollisionEnter go on with a player speed of 0.
  _playerCarRigidbody = car ? car->GetComponent<plat::Rigidbody>() : nullptr;
  if (plat::Rigidbody* body = _rigidbody.get()) body->SetKinematic(true);
}

void EnemyCarBehaviour::Update() { Step(plat::Time::deltaTime()); }

void EnemyCarBehaviour::Step(float dt) {
  plat::Rigidbody* body = _rigidbody.get();
  M_Game* game = M_Game::I();
  if (body && game && game->BonusLevelStarted && !_gameStarted) Launch();
  if (body && _gameStarted && !_crashed) HoldOnCentreLine(dt);
  if (plat::BoxCollider* trigger = _triggerCollider.get()) {
    plat::Rigidbody* player = _playerCarRigidbody.get();
    if (!player && !warnedNoPlayer_) {
      warnedNoPlayer_ = true;
      plat::Log::Warning(name(), "Enemy car without the player's car: its look-ahead stays short");
    }
    const float speed = player ? glm::length(player->velocity()) : 0.0f;
    const plat::Vec3 centre(trigger->center.x, trigger->center.y, LookAheadZ(speed));
    // Refresh is called only when the centre really moved, so a steady or capped player speed
    // costs no collider update.
    if (centre != trigger->center) {
      trigger->center = centre;
      trigger->Refresh();
    }
  }
  // Only an enemy that started slow motion holds the game at its factor: one that was never
  // reached would otherwise undo it, depending on which enemy happens to update last.
  if (_slowMotionStarted) plat::Time::SetTimeScale(_currentTimeScale);
}

void EnemyCarBehaviour::Launch() {
  _gameStarted = true;
  plat::Rigidbody& body = *_rigidbody;
  body.SetKinematic(false);
  // Its wheels are not simulated: it glides on the road at its launch speed, as a car rolling
  // freely would, until the crash gives it its weight back.
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, body.velocity().z + kLaunchSpeed});
  const plat::Vec3 p = transform().position();
  transform().SetPositionAndRotation({0, p.y, p.z}, plat::Quat(1, 0, 0, 0));
}

void EnemyCarBehaviour::HoldOnCentreLine(float dt) {
  plat::Rigidbody& body = *_rigidbody;
  const plat::Vec3 v = body.velocity();
  body.SetVelocity(glm::mix(v, plat::Vec3(0, 0, v.z), plat::math::Clamp01(dt)));
  const plat::Vec3 p = transform().position();
  transform().SetPosition(glm::mix(p, plat::Vec3(0, p.y, p.z), plat::math::Clamp01(3 * dt)));
}

void EnemyCarBehaviour::OnTriggerEnter(plat::Collider& other) {
  plat::GameObject* entered = other.gameObject();
  // Testing _slowMotionStarted makes the takeover run once, even when a car brings several
  // colliders into the trigger.
  if (!entered || entered->layer() != VehicleLayer() || _slowMotionStarted) return;
  StartSlowMotion();
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(1, 4, 6, -1, -1);
  TakeOverPlayerCar(entered);
  if (plat::BoxCollider* trigger = _triggerCollider.get()) trigger->SetEnabled(false);
  _slowMotionStarted = true;
}

// The tween itself changes only _currentTimeScale; Step passes it on to the game clock. The
// physics step shrinks by the same factor, so at a scale of 0.5 it is half of kNormalStep and the
// number of steps per real second stays the same. The callbacks hold a Ref and test it because the
// tween could outlive this component.
void EnemyCarBehaviour::StartSlowMotion() {
  plat::Ref<EnemyCarBehaviour> self(this);
  timeScaleTween_ = plat::TweenManager::Instance()
                        .To([self] { return self ? self->_currentTimeScale : 1.0f; },
                            [self](float v) {
                              if (self) self->_currentTimeScale = v;
                            },
                            kSlowMotionScale, kSlowMotionRamp)
                        .OnUpdate([self] {
                          if (self) plat::Time::SetFixedDeltaTime(self->_currentTimeScale * kNormalStep);
                        })
                        .SetTarget(*this);
}

// The object carrying UserInput counts as the car; without one, the object of the Rigidbody found
// upwards does. The controls are set before DestroyPartsOfCar, since UserInput is itself among the
// parts removed.
void EnemyCarBehaviour::TakeOverPlayerCar(plat::GameObject* entered) {
  UserInput* input = entered->GetComponentInParent<UserInput>();
  plat::GameObject* car = input ? input->gameObject() : nullptr;
  if (!car) {
    if (auto* body = entered->GetComponentInParent<plat::Rigidbody>()) car = body->gameObject();
  }
  if (input) {
    input->SetHandBrake(true);
    input->SetAcceleration(0);
  }
  if (car) DestroyPartsOfCar(car);
}

void EnemyCarBehaviour::OnCollisionEnter(const plat::Collision& collision) {
  if (_crashed || !collision.gameObject || collision.gameObject->layer() != VehicleLayer()) return;
  plat::Rigidbody* player = _playerCarRigidbody.get();
  if (BonusLevelController* controller = BonusLevelController::Find()) {
    // Taken before the player's velocity is cut to a tenth below, so a crash at 30 is recorded as
    // 30 and not as 3.
    controller->CrashSpeed = player ? glm::length(player->velocity()) : 0.0f;
  } else {
    plat::Log::Warning(name(), "No BonusLevelController in the scene: the crash ends nothing");
  }
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(1, 4, 6, -1, -1);
  if (plat::Rigidbody* body = _rigidbody.get()) ThrowAbout(*body);
  if (player) {
    player->SetMaxAngularVelocity(kCrashMaxAngularVelocity);
    player->SetAngularDrag(kCrashAngularDrag);
    ThrowAbout(*player);
    player->SetVelocity(player->velocity() * kPlayerSpeedKept);
  }
  _crashed = true;
}

// Acceleration mode ignores mass, so a light and a heavy car get the same push. Gravity comes back
// here because Launch switched it off for the enemy.
void EnemyCarBehaviour::ThrowAbout(plat::Rigidbody& body) {
  body.SetUseGravity(true);
  const plat::Vec3 spin = plat::math::ToEuler(plat::Random::rotation());
  body.AddTorque(spin * kThrowTorque, plat::ForceMode::Acceleration);
  body.AddForce(kThrowLift, plat::ForceMode::Acceleration);
}

void EnemyCarBehaviour::OnDisable() {
  // The tween goes first, so it cannot write another physics step after the normal one is
  // restored.
  timeScaleTween_.Kill(false);
  plat::Time::SetTimeScale(1);
  // A level torn down in slow motion must not leave the next one stepping physics finely.
  if (_slowMotionStarted) plat::Time::SetFixedDeltaTime(kNormalStep);
}

void EnemyCarBehaviour::Fields(plat::FieldVisitor& f) {
  f("_rigidbody", _rigidbody);
  f("_playerCarRigidbody", _playerCarRigidbody);
  f("_currentTimeScale", _currentTimeScale);
  f("_crashed", _crashed);
  f("_slowMotionStarted", _slowMotionStarted);
  f("_gameStarted", _gameStarted);
}
