#pragma once
// The base of every driveable vehicle. It sits on the vehicle's root object next to its
// Rigidbody and owns what every vehicle has however it is driven: its wheels, the centre-of-mass
// marker, the body renderers for the visibility test, the driver (ICarControl), the measured
// speed and velocity angle, the body's bounds and size, a collision event and a reset.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/render/bounds.h"
#include "vehicle/i_car_control.h"
#include "vehicle/vehicle_constants.h"

namespace plat {
class Renderer;
class Rigidbody;
struct Collision;
}  // namespace plat
class Wheel;

class VehicleController : public plat::Component {
  PLAT_COMPONENT(VehicleController)
 public:
  // Template data.
  std::vector<plat::Ref<Wheel>> Wheels;
  // Marker child whose local position becomes the body's centre of mass.
  plat::Ref<plat::GameObject> COM;
  std::vector<plat::Ref<plat::Renderer>> BaseViews;

  // Raised on a contact with anything not tagged "Barrier".
  plat::Event<VehicleController*, const plat::Collision&> CollisionAction;
  // Declared for listeners; the body never raises it.
  plat::Event<VehicleController*, const plat::Collision&> CollisionStayAction;
  plat::Event<> ResetVehicleAction;

  // The current driver, or null. A driver that is a scene component reads null once destroyed.
  ICarControl* CarControl() const;
  void SetCarControl(ICarControl* control);

  plat::Rigidbody* RB() const { return RB_.get(); }
  // The body's extent in the vehicle's own frame (centre local, size unscaled), fixed at creation.
  const plat::Bounds& Bounds() const { return Bounds_; }
  float Size() const { return Size_; }
  float CurrentSpeed() const { return CurrentSpeed_; }
  float VelocityAngle() const { return VelocityAngle_; }
  float LastCheckVisibleTime() const { return LastCheckVisibleTime_; }

  // Speed in km/h or mph, as the balance settings choose (km/h without settings).
  float SpeedInHour() const;
  float SpeedInHour(MeasurementSystem system) const;
  // 0 below 1 unit/s, +1 moving forwards, -1 moving backwards (or sideways).
  int VehicleDirection() const;
  // Evaluated at most every 0.5 s of game time; several components ask every frame.
  bool VehicleIsVisible();
  // At least one living wheel touches ground.
  bool VehicleIsGrounded() const;

  // Puts a toppled or stuck vehicle back on its wheels where it is, 2 units higher.
  virtual void ResetVehicle();

  // The unsigned angle between v and f in degrees, signed positive when v points to the
  // right-hand side of f (about world up); 0 for a zero vector.
  static float SignedVelocityAngle(const plat::Vec3& velocity, const plat::Vec3& forward);

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const plat::Collision& collision) override;
  void OnTriggerEnter(plat::Collider& other) override {}
  void OnTriggerExit(plat::Collider& other) override {}
  void Fields(plat::FieldVisitor& f) override;

 protected:
  plat::Ref<plat::Rigidbody> RB_;
  plat::Bounds Bounds_;
  float Size_ = 0;
  float LastCheckVisibleTime_ = 0;
  bool _VehicleIsVisible = false;
  float CurrentSpeed_ = 0;
  float VelocityAngle_ = 0;

 private:
  void ComputeBounds();
  ICarControl* carControl_ = nullptr;
  std::shared_ptr<plat::Life> carControlLife_;  // set when the driver is a scene object
};
