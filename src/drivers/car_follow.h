#pragma once
// The driver of a car that chases another (normally the player's car). It keeps the player's
// "hold to drive" rule: it accelerates only while a finger is on the screen, and a lifted finger
// only takes the throttle away, so it rolls on with its brakes open. It aims straight at the
// followed car: its aim marker is put onto that car every frame and the target-following
// computation of the automatic drivers does the rest.
//
// It sits on the chasing car's own object and binds itself to that car on its first frame.
#include "drivers/target_follower.h"
#include "platform/core/fields.h"
#include "platform/physics/layers.h"
#include "vehicle/i_car_control.h"
#include "vehicle/initialize_player.h"

namespace plat {
class Rigidbody;
}

class CarFollow : public InitializePlayer, public ICarControl, public TargetFollower {
  PLAT_COMPONENT(CarFollow)
 public:
  static constexpr const char* kMarkerName = "WaypointTargetObject";

  // The object to chase; empty means the car in play.
  plat::Ref<plat::GameObject> TargetCar;
  // The aim marker, the chasing car's child "WaypointTargetObject".
  plat::Ref<plat::GameObject> m_Target;
  plat::Ref<CarController> m_CarController;
  plat::Ref<plat::Rigidbody> m_Rigidbody;
  float _timer = 0;
  bool IsDynamicAngularDrag = true;
  int COMLayerMask = plat::Layers::kDefaultRaycastLayers;

  float Acceleration() const override { return Acceleration_; }
  float BrakeReverse() const override { return 0; }
  float Horizontal() const override { return Horizontal_; }
  // A chasing car never pulls its handbrake.
  bool HandBrake() const override { return false; }

  bool Initialize(VehicleController* vehicle) override;

  void Start() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

  // One frame with an explicit frame time and fingers (Update passes the real ones).
  void Tick(float dt, int fingers);
  // The followed object: TargetCar, else the car in play.
  plat::GameObject* Followed() const;

 private:
  void Coast(float speed, float dt);
  float Acceleration_ = 0;
  float Horizontal_ = 0;
};
