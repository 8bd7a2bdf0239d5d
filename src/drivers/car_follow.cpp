/*
 * Drives a car that chases another one by turning a follow computation into steering and throttle
 * values. Start caches the car's components and binds this driver through Initialize; Tick returns
 * early while IsInitialized is false. After that each frame moves the aim marker, hands the car's
 * own motion and the target to Follow, and stores the outcome in Horizontal_ and Acceleration_,
 * which the ICarControl getters return. Away from the driving screen Coast replaces that outcome.
 */
#include "drivers/car_follow.h"

#include "drivers/user_input.h"
#include "feedback/m_audio.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/screens.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/touch_gestures.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(CarFollow);

namespace {
constexpr float kFreezeSpeed = 2;
constexpr float kHandHintSeconds = 1;
}  // namespace

bool CarFollow::Initialize(VehicleController* vehicle) {
  InitializePlayer::Initialize(vehicle);
  CarController* car = Car.get();
  if (!car) return false;
  car->SetCarControl(this);
  // The chaser finds the ground as the player's car does.
  M_Level* level = M_Level::I();
  plat::GameObject* current = level ? level->CurrentCar.get() : nullptr;
  UserInput* playerInput = current ? current->GetComponent<UserInput>() : nullptr;
  if (playerInput) {
    COMLayerMask = playerInput->COMLayerMask;
  } else {
    plat::Log::Warning(name(), "Chasing car without a player's car to take its ground layers from");
  }
  if (!m_Target) m_Target = gameObject()->FindChild(kMarkerName);
  return true;
}

void CarFollow::Start() {
  m_CarController = GetComponent<CarController>();
  m_Rigidbody = GetComponent<plat::Rigidbody>();
  // Without a level manager (a template looked at on its own) there is nothing to chase.
  if (M_Level::I() && !Initialize(m_CarController.get())) {
    plat::Log::Warning(name(), "CarFollow on something that is not a car: it stays put");
  }
  m_RandomPerlin = plat::Random::value() * 100;
  frictionKDelta = plat::Random::Range(0.000005f, 0.00003f);
}

plat::GameObject* CarFollow::Followed() const {
  if (plat::GameObject* target = TargetCar.get()) return target;
  M_Level* level = M_Level::I();
  return level ? level->CurrentCar.get() : nullptr;
}

void CarFollow::Update() { Tick(plat::Time::deltaTime(), plat::TouchGestures::FingerCount()); }

void CarFollow::Tick(float dt, int fingers) {
  CarController* car = m_CarController.get();
  plat::Rigidbody* rb = m_Rigidbody.get();
  plat::GameObject* followed = Followed();
  if (!car || !rb || !IsInitialized) return;
  plat::GameObject* marker = m_Target.get();
  // The marker is looked up as a child of the chaser, so it would ride along with it; writing its
  // world pose anew each frame keeps it on the followed car.
  if (marker && followed) {
    marker->transform().SetPositionAndRotation(followed->transform().position(), followed->transform().rotation());
  }

  const float speed = car->CurrentSpeed();
  rb->SetAngularDrag(IsDynamicAngularDrag ? speed * 0.5f : 0.0f);
  FollowCar self;
  self.position = transform().position();
  self.rotation = transform().rotation();
  self.velocity = rb->velocity();
  self.angularVelocity = rb->angularVelocity();
  self.currentSpeed = speed;
  FollowTarget target;
  const plat::Transform& aim = marker ? marker->transform() : transform();
  // Without a marker the aim is a point m_CautiousMaxDistance straight ahead of the car.
  target.position = marker ? aim.position() : self.position + transform().forward() * m_CautiousMaxDistance;
  target.forward = aim.forward();
  target.right = aim.right();
  const FollowDemand demand = Follow(self, target, plat::Time::time());

  if (M_Menu::SelectedSN00 != screens::Driving) {
    Coast(speed, dt);
    return;
  }
  rb->SetKinematic(false);
  // Steering is stored before the finger test, so a car rolling with the finger lifted still
  // steers at its target.
  Horizontal_ = demand.steer;
  if (fingers <= 0) {
    Acceleration_ = 0;
    return;
  }
  if (M_Audio* audio = M_Audio::I()) audio->VolumeOn();
  // Adds up held time over separate touches because nothing here resets it: two holds of 0.6 s
  // pass the 1 s limit, and from then on HandPointerDown is called in each held frame.
  _timer += dt;
  if (_timer > kHandHintSeconds) {
    if (M_Game* game = M_Game::I()) game->HandPointerDown();
  }
  Acceleration_ = demand.throttle * demand.throttleWander;
}

// Relies on Tick having checked m_Rigidbody. From kFreezeSpeed upwards the velocity is scaled by
// CoastFactor; below it the body turns kinematic, which holds it still until Tick runs on the
// driving screen and clears the flag.
void CarFollow::Coast(float speed, float dt) {
  plat::Rigidbody* rb = m_Rigidbody.get();
  Horizontal_ = 0;
  Acceleration_ = 0;
  if (speed < kFreezeSpeed) {
    rb->SetKinematic(true);
    return;
  }
  rb->SetVelocity(rb->velocity() * CoastFactor(dt));
}

void CarFollow::Fields(plat::FieldVisitor& f) {
  InitializePlayer::Fields(f);
  f("TargetCar", TargetCar);
  f("m_Target", m_Target);
  TuningFields(f);
  f("m_CarController", m_CarController);
  f("m_Rigidbody", m_Rigidbody);
  f("Horizontal", Horizontal_);
  f("Acceleration", Acceleration_);
  f("_timer", _timer);
  f("IsDynamicAngularDrag", IsDynamicAngularDrag);
  f("COMLayerMask", COMLayerMask);
}
