#pragma once
// The driver of the player's car. The player never steers: a finger on the screen means "drive",
// no finger means "slow down". While a finger is down the driver follows the aim marker that the
// car's waypoint tracker moves ahead of it (throttle and steering from TargetFollower) and pulls
// the body onto the road line. It also notes the road piece under the car, fails the level when
// the car falls off the world or is held without advancing, runs the tyre smoke, and adds the
// forward push bought with the speed upgrade.
//
// It runs once per frame on the car's own object; the drivetrain reads it as its ICarControl.
#include <functional>

#include "drivers/target_follower.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/physics/layers.h"
#include "vehicle/i_car_control.h"
#include "vehicle/initialize_player.h"

namespace plat {
struct RoutePoint;
class ParticleSystem;
class Rigidbody;
class WaypointProgressTracker;
}  // namespace plat
class Road;

class UserInput : public InitializePlayer, public ICarControl, public TargetFollower {
  PLAT_COMPONENT(UserInput)
 public:
  // The road piece under the car, last seen.
  plat::Ref<Road> CurrentHitRoad;
  plat::Ref<plat::ParticleSystem> CarSmoke;
  plat::Ref<plat::ParticleSystem> CarSmoke1;
  // Found on the car at the first frame when the template does not name it.
  plat::Ref<plat::WaypointProgressTracker> waypointProgressTracker;
  // Subscribed by the camera rig; this driver never raises it.
  plat::Event<> OnChangeViewAction;
  // The aim marker the tracker moves ahead of the car.
  plat::Ref<plat::GameObject> m_Target;
  plat::Ref<CarController> m_CarController;
  plat::Ref<plat::Rigidbody> m_Rigidbody;
  // Smooth-damp velocity of the pull onto the route.
  plat::Vec3 velA{0};
  // Seconds held without the tracker seeing the car advance.
  float failTimer = 0;
  // Seconds the screen has been held in total.
  float _timer = 0;
  bool IsDynamicAngularDrag = true;
  // Layers the ground ray under the COM marker counts as ground.
  int COMLayerMask = plat::Layers::kDefaultRaycastLayers;
  float smoothDampK = 2;
  // The pull onto the route and the air/ground handling are on.
  bool IsRigidBodyFallow = true;
  // The car moved on from its first road piece to a piece without an obstacle.
  bool IsFirstObstaclePassed = false;

  // What the game's other subsystems supply (left empty, the feature is off): the wheel of
  // fortune is open, and the speed upgrade's push per unit of mass for the current car level.
  static inline std::function<bool()> WheelOfFortuneIsActive;
  static inline std::function<float()> UpgradeSpeedParameter;

  // ICarControl.
  float Acceleration() const override { return Acceleration_; }
  float BrakeReverse() const override { return 0; }
  float Horizontal() const override { return Horizontal_; }
  bool HandBrake() const override { return HandBrake_; }
  // Used to cut the throttle from outside (the follow-disable box).
  void SetAcceleration(float value) { Acceleration_ = value; }
  void SetHorizontal(float value) { Horizontal_ = value; }
  void SetHandBrake(bool value) { HandBrake_ = value; }

  // Binds to a car (false for anything else) and becomes its driver.
  bool Initialize(VehicleController* vehicle) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

  // One frame of the driver with the given frame time and fingers on the screen (Update passes
  // the real ones).
  void Tick(float dt, int fingers);
  // The control step alone (no fall test).
  void ControlStep(float dt, int fingers);

  // The game counts as being driven: the driving screen in front, no wheel of fortune, no
  // loading overlay.
  static bool DrivingScreenUp();
  // Where the route pull draws a body at `position`: onto the route's line through `route`,
  // across the road only, at the body's own height.
  static plat::Vec3 PullTarget(const plat::Vec3& position, const plat::RoutePoint& route);

 private:
  void FindParts();
  FollowDemand ComputeDemand() const;
  void Coast(float speed, float dt);
  void RunSmoke(float speed);
  void StopSmoke();
  void PullOntoRoute(float dt);
  void PushWithUpgrade();
  void NoteRoad(Road* road);
  void OnFollowDisabled();

  float Acceleration_ = 0;
  float Horizontal_ = 0;
  bool HandBrake_ = false;
  bool warnedNoTarget_ = false;
  plat::ListenerId followDisabledListener_ = 0;
};
