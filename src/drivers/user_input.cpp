/*
 * Drives the player's car from the number of fingers on the screen, once per frame. Each control
 * step computes a follow demand, then coasts, brakes or accelerates depending on the screen and
 * the fingers, and leaves the result in the fields that the control getters return. A ground ray
 * then decides whether those values stand or are overridden in the air, and whether the body is
 * pulled onto the route and the road piece noted. The fall test comes last, so it runs even when
 * the control step returns early.
 */
#include "drivers/user_input.h"

#include <algorithm>
#include <limits>

#include "feedback/m_audio.h"
#include "flow/ab.h"
#include "flow/m_ab.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_loading.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/touch_gestures.h"
#include "platform/math/smooth_damp.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/services/waypoint_progress_tracker.h"
#include "flow/screens.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(UserInput);

namespace {
constexpr int kDrivingScreen = screens::Driving;
constexpr float kFallHeight = -1;
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckSeconds = 1.5f;
constexpr float kHandHintSeconds = 1;
constexpr float kFreezeSpeed = 2;
constexpr float kGroundRayLength = 1;
constexpr float kTightestPull = 0.05f;
constexpr float kPullAfterRampEnd = 3.5f;
constexpr float kPullDistance = 8;

void FailLevel() {
  if (M_Game* game = M_Game::I()) game->GameFail();
}
}  // namespace

bool UserInput::DrivingScreenUp() {
  if (M_Menu::SelectedSN00 != kDrivingScreen) return false;
  // The hook is tested before the call because calling an empty std::function throws.
  if (WheelOfFortuneIsActive && WheelOfFortuneIsActive()) return false;
  if (M_Loading* loading = M_Loading::I(); loading && loading->IsLoadingActive()) return false;
  return true;
}

bool UserInput::Initialize(VehicleController* vehicle) {
  InitializePlayer::Initialize(vehicle);
  // Car is read only after the base class has had its chance to bind it; if it is still null, the
  // driver is not attached.
  CarController* car = Car.get();
  if (!car) return false;
  car->SetCarControl(this);
  return true;
}

void UserInput::FindParts() {
  // References that are already set are kept; only the empty ones are looked up on this object.
  if (!waypointProgressTracker) waypointProgressTracker = GetComponent<plat::WaypointProgressTracker>();
  if (!m_CarController) m_CarController = GetComponent<CarController>();
  if (!m_Rigidbody) m_Rigidbody = GetComponent<plat::Rigidbody>();
}

void UserInput::Start() {
  // The gesture service is set up by its start-up initialiser; a car in a scene without one
  // still counts fingers.
  plat::TouchGestures::Initialize();
  FindParts();
  // Each start picks another place in the noise, 0 to 100, so the wander differs between runs. The
  // next line likewise replaces any earlier frictionKDelta.
  m_RandomPerlin = plat::Random::value() * 100;
  frictionKDelta = plat::Random::Range(0.000005f, 0.00003f);
  for (plat::ParticleSystem* smoke : {CarSmoke.get(), CarSmoke1.get()}) {
    if (smoke && !smoke->isPlaying()) smoke->Play();
  }
  // The listener holds a reference and tests it before use, instead of capturing a bare this.
  plat::Ref<UserInput> self(this);
  followDisabledListener_ = LevelRegistry::I().FollowDisabled.Add([self] {
    if (self) self->OnFollowDisabled();
  });
}

void UserInput::OnDestroy() {
  // An id of 0 means Start never subscribed, so there is nothing to remove.
  if (followDisabledListener_) LevelRegistry::I().FollowDisabled.Remove(followDisabledListener_);
  followDisabledListener_ = 0;
}

void UserInput::OnFollowDisabled() {
  // Only the car in play drives into the level's boxes.
  M_Level* level = M_Level::I();
  // With no level present the check is skipped and the car obeys the event.
  if (level && level->CurrentCar.get() != gameObject()) return;
  Acceleration_ = 0;
  IsRigidBodyFallow = false;
}

void UserInput::Update() { Tick(plat::Time::deltaTime(), plat::TouchGestures::FingerCount()); }

void UserInput::Tick(float dt, int fingers) {
  ControlStep(dt, fingers);
  if (transform().position().y < kFallHeight) FailLevel();
}

FollowDemand UserInput::ComputeDemand() const {
  FollowCar car;
  const plat::Transform& t = transform();
  car.position = t.position();
  car.rotation = t.rotation();
  if (plat::Rigidbody* rb = m_Rigidbody.get()) {
    car.velocity = rb->velocity();
    car.angularVelocity = rb->angularVelocity();
  }
  // Without a controller, the body's speed stands in; without a body as well, it is 0.
  car.currentSpeed = m_CarController ? m_CarController->CurrentSpeed() : glm::length(car.velocity);
  FollowTarget target;
  if (plat::GameObject* marker = m_Target.get()) {
    const plat::Transform& mt = marker->transform();
    target.position = mt.position();
    target.forward = mt.forward();
    target.right = mt.right();
  } else {
    // No marker: aim straight ahead, far enough not to brake.
    target.position = car.position + t.forward() * std::max(m_CautiousMaxDistance, 1.0f);
    target.forward = t.forward();
    target.right = t.right();
  }
  return Follow(car, target, plat::Time::time());
}

void UserInput::ControlStep(float dt, int fingers) {
  CarController* car = m_CarController.get();
  plat::Rigidbody* rb = m_Rigidbody.get();
  // Both are used unchecked from here on, also by Coast and PullOntoRoute.
  if (!car || !rb) return;
  if (!m_Target && !warnedNoTarget_) {
    warnedNoTarget_ = true;
    plat::Log::Warning(name(), "UserInput without m_Target: driving straight ahead");
  }
  const float speed = car->CurrentSpeed();
  // Drag grows with speed to damp spin: 20 units/s gives a drag of 10.
  rb->SetAngularDrag(IsDynamicAngularDrag ? speed * 0.5f : 0.0f);
  const FollowDemand demand = ComputeDemand();
  const float steer = demand.steer;

  // Smoke is cut on every step, and only the finger-down branch turns it on again.
  StopSmoke();
  plat::WaypointProgressTracker* tracker = waypointProgressTracker.get();
  const float advance = tracker ? tracker->speed() : 0.0f;
  if (!DrivingScreenUp()) {
    Coast(speed, dt);
  } else {
    // Coast may have frozen the body on an earlier frame; it must be released before the car can
    // drive.
    rb->SetKinematic(false);
    if (fingers <= 0) {
      HandBrake_ = true;
      Acceleration_ = 0;
      Horizontal_ = steer;
      // This is the one place the stuck timer is cleared: with the finger up and the car still
      // advancing.
      if (advance > kStuckSpeed) failTimer = 0;
    } else {
      // Acceleration_ still holds the previous step's value here, so after a stop the first held
      // frame sets the throttle and the handbrake comes off on the next one.
      if (Acceleration_ > 0) HandBrake_ = false;
      if (M_Audio* audio = M_Audio::I()) audio->VolumeOn();
      _timer += dt;
      // The timer is not reset between holds, so once the total passes one second the call is made
      // on every held frame.
      if (_timer > kHandHintSeconds) {
        if (M_Game* game = M_Game::I()) game->HandPointerDown();
      }
      Horizontal_ = steer;
      Acceleration_ = demand.throttle * demand.throttleWander;
      RunSmoke(speed);
      // Slow held time adds up across separate holds until the timer is cleared. A missing tracker
      // reads as no advance and counts too.
      if (advance < kStuckSpeed) failTimer += dt;
      if (failTimer > kStuckSeconds) FailLevel();
    }
  }

  // Ground under the COM marker.
  plat::RaycastHit hit;
  bool grounded = false;
  if (plat::GameObject* com = car->COM.get()) {
    const plat::Transform& ct = com->transform();
    // The ray follows the marker's own down direction, so a car on its side probes sideways and
    // may find no ground. Triggers do not count as ground.
    grounded = plat::Physics::Raycast(ct.position(), -ct.up(), hit, kGroundRayLength, COMLayerMask,
                                      plat::QueryTriggers::Ignore);
  }
  // Once the follow is disabled this block is skipped, so the controls set above stand even in the
  // air and the car is no longer pulled sideways.
  if (IsRigidBodyFallow) {
    if (!grounded) {
      // Airborne: no throttle and the handbrake on, even with a finger down.
      HandBrake_ = true;
      Acceleration_ = 0;
      Horizontal_ = steer;
      return;
    }
    PullOntoRoute(dt);
    if (fingers > 0 && M_Menu::SelectedSN00 == kDrivingScreen && M_AB::IsFeatureOn(AB::CarUpgrade)) PushWithUpgrade();
  }
  if (!grounded) return;
  if (plat::GameObject* ground = hit.gameObject()) NoteRoad(ground->GetComponent<Road>());
}

void UserInput::Coast(float speed, float dt) {
  plat::Rigidbody* rb = m_Rigidbody.get();
  Horizontal_ = 0;
  Acceleration_ = 0;
  // Below 2 units/s the body is frozen outright, since multiplying by a factor just under 1 would
  // never quite stop it.
  if (speed < kFreezeSpeed) {
    rb->SetKinematic(true);
    HandBrake_ = true;
    return;
  }
  HandBrake_ = false;
  rb->SetVelocity(rb->velocity() * CoastFactor(dt));
}

void UserInput::PullOntoRoute(float dt) {
  M_Level* level = M_Level::I();
  plat::GameObject* current = level ? level->CurrentCar.get() : nullptr;
  CarController* currentCar = current ? current->GetComponent<CarController>() : nullptr;
  plat::WaypointProgressTracker* tracker = waypointProgressTracker.get();
  // The distance is that of the level's current car. At 8 units or more the pull is off, so a car
  // far from its target is not dragged across the level.
  if (!currentCar || currentCar->CarToTargetDistance >= kPullDistance || !tracker || !tracker->circuit) return;
  plat::Rigidbody* rb = m_Rigidbody.get();
  const plat::Vec3 position = rb->position();
  const plat::Vec3 target = PullTarget(position, tracker->progressPoint());
  // velA carries the damping velocity from one frame to the next; resetting it would make the pull
  // jerk.
  rb->MovePosition(plat::math::SmoothDamp(position, target, velA, smoothDampK,
                                          std::numeric_limits<float>::infinity(), dt));
  // The smoothing time shrinks by the frame time, so the pull tightens from 2 to 0.05 in about two
  // seconds. After the ramp end the floor is 3.5, which lifts it there at once and loosens the
  // pull.
  smoothDampK = std::max(smoothDampK - dt, m_CarController->RampEndHit ? kPullAfterRampEnd : kTightestPull);
}

plat::Vec3 UserInput::PullTarget(const plat::Vec3& position, const plat::RoutePoint& route) {
  // The progress point trails the car by about a frame's travel, so pulling towards it would
  // drag the car back along the road by speed x frame time, and more so the lower the frame
  // rate. Only the offset across the road is pulled in: the target is the route's line level
  // with the car.
  plat::Vec3 along(route.direction.x, 0, route.direction.z);
  const float length = glm::length(along);
  plat::Vec3 target(route.position.x, position.y, route.position.z);
  // A route direction with no horizontal part cannot be normalised, so the route point itself is
  // the target.
  if (length < 1e-5f) return target;
  along /= length;
  const plat::Vec3 offset(position.x - route.position.x, 0, position.z - route.position.z);
  // Adding back the offset along the road keeps the car's progress. With the route at (0, 0, 10)
  // heading +z and the car at (2, 1, 13), the offset along is 3 and the target is (0, 1, 13).
  return target + along * glm::dot(offset, along);
}

void UserInput::PushWithUpgrade() {
  if (!UpgradeSpeedParameter) return;
  plat::WaypointProgressTracker* tracker = waypointProgressTracker.get();
  plat::Transform* marker = tracker ? tracker->targetTransform() : nullptr;
  if (!marker) return;
  plat::Rigidbody* rb = m_Rigidbody.get();
  plat::Vec3 d = marker->position() - transform().position();
  // The push stays horizontal, so a marker above or below the car neither lifts it nor presses it
  // down.
  d.y = 0;
  const float length = glm::length(d);
  d = length < 0.00001f ? plat::Vec3(0) : d / length;
  // Scaling by mass makes the parameter an acceleration, equal for light and heavy cars.
  rb->AddForce(d * rb->mass() * UpgradeSpeedParameter());
}

void UserInput::NoteRoad(Road* road) {
  if (!road || road == CurrentHitRoad.get()) return;
  // Must run before the assignment below, while CurrentHitRoad still holds the previous piece; it
  // is null on the first piece, which therefore cannot set the flag.
  if (!IsFirstObstaclePassed && !road->isObstacleRoad && CurrentHitRoad) IsFirstObstaclePassed = true;
  CurrentHitRoad = road;
  // The continue and repair flows read the player's last road piece from the flow controller.
  M_Game::CurrentHitRoad = road;
}

void UserInput::StopSmoke() {
  for (plat::ParticleSystem* smoke : {CarSmoke.get(), CarSmoke1.get()}) {
    if (smoke) smoke->emissionRate = 0;
  }
}

void UserInput::RunSmoke(float speed) {
  for (plat::ParticleSystem* smoke : {CarSmoke.get(), CarSmoke1.get()}) {
    if (!smoke) continue;
    // At 10 units/s the rate is 100 and the start speed -4; at a standstill they are 50 and 1.
    smoke->emissionRate = 50 + 5 * speed;
    // Forwards at low speed, backwards above 2 units/s.
    smoke->startSpeed = -std::max(0.5f * speed - 1, -1.0f);
  }
}

void UserInput::Fields(plat::FieldVisitor& f) {
  InitializePlayer::Fields(f);
  f("CurrentHitRoad", CurrentHitRoad);
  f("CarSmoke", CarSmoke);
  f("CarSmoke1", CarSmoke1);
  // The tuning values come from the TargetFollower base and are listed flat among this component's
  // own fields.
  TuningFields(f);
  f("waypointProgressTracker", waypointProgressTracker);
  f("Horizontal", Horizontal_);
  f("Acceleration", Acceleration_);
  f("HandBrake", HandBrake_);
  f("m_Target", m_Target);
  f("m_CarController", m_CarController);
  f("m_Rigidbody", m_Rigidbody);
  f("failTimer", failTimer);
  f("_timer", _timer);
  f("IsDynamicAngularDrag", IsDynamicAngularDrag);
  f("COMLayerMask", COMLayerMask);
  f("smoothDampK", smoothDampK);
  f("IsRigidBodyFallow", IsRigidBodyFallow);
  f("IsFirstObstaclePassed", IsFirstObstaclePassed);
}
