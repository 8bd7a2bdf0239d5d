#pragma once
// One wheel of a vehicle. It wraps the WheelCollider on its object, keeps smoothed slip values
// and a "temperature" for effects and sound, makes its grip follow the surface it rolls on,
// moves the visible wheel model to the simulated pose, and takes damage like any damageable
// part: it tilts when hit and, when it dies, falls off as a loose body and may end the level.
#include <algorithm>
#include <vector>

#include "damage/moveable_do.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/ground_config.h"

class VehicleController;

class Wheel : public MoveableDO {
  PLAT_COMPONENT(Wheel)
 public:
  // Template data.
  // Share of the car's steering angle (0: not steered; may be negative).
  float SteerPercent = 0;
  bool DriveWheel = false;
  float MaxBrakeTorque = 0;
  bool HandBrakeWheel = false;
  plat::Ref<plat::GameObject> WheelView;
  // Turns with steering but does not spin.
  plat::Ref<plat::GameObject> BrakeSupport;
  // Degrees of tilt per full health of damage.
  float MaxVisualDamageAngle = 5;
  // The drawn wheel turns at most this far (degrees; 0: as far as the wheel steers). The car's
  // arches are sized for it; the physics wheel still steers its full angle.
  float MaxDrawnSteerAngle = 0;
  // A trailer's wheel: its loss never fails the level.
  bool IsTrailWheel = false;

  static constexpr float TemperatureChangeSpeed = 0.1f;  // per second

  float RPM() const { return WheelPrimitive ? WheelPrimitive->rpm() : 0.0f; }
  float CurrentMaxSlip() const { return std::max(CurrentForwardSlip_, CurrentSidewaysSlip_); }
  float CurrentForwardSlip() const { return CurrentForwardSlip_; }
  float CurrentSidewaysSlip() const { return CurrentSidewaysSlip_; }
  float SlipNormalized() const { return SlipNormalized_; }
  float WheelTemperature() const { return WheelTemperature_; }
  bool HasForwardSlip() const;
  bool HasSideSlip() const;
  plat::WheelHit GetHit() const { return Hit; }
  const plat::Vec3& HitPoint() const { return HitPoint_; }
  // Alive and touching ground.
  bool IsGrounded() const;
  bool StopEmitFX() const { return StopEmitFX_; }
  void SetStopEmitFX(bool value) { StopEmitFX_ = value; }
  float Radius() const { return WheelPrimitive ? WheelPrimitive->radius : 0.0f; }
  bool IsSteeringWheel() const;
  const GroundConfigPtr& CurrentGroundConfig() const { return _CurrentGroundConfig; }
  // A new record rewrites the stiffness of both friction curves; the same record changes nothing.
  void SetCurrentGroundConfig(const GroundConfigPtr& config);

  // For other drivers; the drivetrain writes the primitive directly.
  void SetMotorTorque(float motorTorque, bool forceSetTroque = false);
  void SetSteerAngle(float steerAngle);
  void SetHandBrake(bool handBrake);
  void SetBrakeTorque(float brakeTorque);

  void SetDamage(float damage) override;

  plat::Ref<plat::WheelCollider> WheelPrimitive;
  VehicleController* Vehicle() const { return Vehicle_.get(); }
  const std::vector<plat::Ref<plat::GameObject>>& ViewChilds() const { return ViewChilds_; }
  const plat::Vec3& Position() const { return Position_; }
  const plat::Quat& Rotation() const { return Rotation_; }
  // The drawn wheel's rotation: the pose, with the steer held to MaxDrawnSteerAngle.
  plat::Quat DrawnRotation() const;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 protected:
  void DoDeath() override;
  // One physics step's bookkeeping from the primitive's ground report.
  void ApplyGroundHit(bool touching, const plat::WheelHit& hit, float dt);
  void OnVehicleReset();
  void ClearSlip();

  float CurrentForwardSlip_ = 0;
  float CurrentSidewaysSlip_ = 0;
  float SlipNormalized_ = 0;
  float WheelTemperature_ = 0;
  plat::Vec3 HitPoint_{0};
  bool StopEmitFX_ = false;
  GroundConfigPtr _CurrentGroundConfig;
  std::vector<plat::Ref<plat::GameObject>> ViewChilds_;
  plat::Vec3 Position_{0};
  plat::Quat Rotation_{1, 0, 0, 0};
  plat::Ref<VehicleController> Vehicle_;
  plat::WheelHit Hit;

 private:
  plat::ListenerId resetListener_ = 0;
};
