/*
 * Turns each physics step's ground report into slip, temperature and grip, and each frame's
 * simulated pose into the drawn wheel. FixedUpdate() hands the report to ApplyGroundHit(), which
 * averages the slips and picks the surface record; that record's stiffness then goes back into the
 * collider's friction curves. Update() only draws, and only while the vehicle is visible. A
 * vehicle reset clears slip and surface through a listener. Death disables the component and its
 * collider and turns the object into a loose body, so the steps inside DoDeath() depend on their
 * order.
 */
#include "vehicle/wheel.h"

#include <cmath>

#include "flow/level_of_part.h"
#include "flow/m_game.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/ground_detection.h"
#include "vehicle/vehicle_controller.h"

PLAT_REGISTER_COMPONENT(Wheel);

namespace {

// How far past the start of the curve's falling piece the slip is, 0..1.
float SlipShare(float slip, float from, float to, float span) {
  // With no width to the falling piece the share becomes a step at `to`. Otherwise it is linear:
  // slip 0.6 with from 0.4 and span 0.4 gives 0.5.
  if (span <= 0) return slip > to ? 1.0f : 0.0f;
  return plat::math::Clamp01((slip - from) / span);
}

}  // namespace

bool Wheel::HasForwardSlip() const {
  return WheelPrimitive && CurrentForwardSlip_ > WheelPrimitive->forwardFriction().asymptoteSlip;
}

bool Wheel::HasSideSlip() const {
  return WheelPrimitive && CurrentSidewaysSlip_ > WheelPrimitive->sidewaysFriction().asymptoteSlip;
}

bool Wheel::IsGrounded() const { return !IsDead() && WheelPrimitive && WheelPrimitive->isGrounded(); }

bool Wheel::IsSteeringWheel() const { return !plat::math::Approximately(SteerPercent, 0); }

void Wheel::SetCurrentGroundConfig(const GroundConfigPtr& config) {
  // Records are compared by address, so editing the current record in place does not reach the
  // curves until another one has been set.
  if (config.get() == _CurrentGroundConfig.get()) return;
  _CurrentGroundConfig = config;
  // A null record is remembered, but the stiffness of the previous one stays in force.
  if (!config || !WheelPrimitive) return;
  // The curve is copied, changed and written back so that its slip points stay as configured.
  plat::WheelFrictionCurve forward = WheelPrimitive->forwardFriction();
  forward.stiffness = config->WheelStiffness;
  WheelPrimitive->SetForwardFriction(forward);
  plat::WheelFrictionCurve sideways = WheelPrimitive->sidewaysFriction();
  sideways.stiffness = config->WheelStiffness;
  WheelPrimitive->SetSidewaysFriction(sideways);
}

void Wheel::SetMotorTorque(float motorTorque, bool forceSetTroque) {
  if ((forceSetTroque || DriveWheel) && WheelPrimitive) WheelPrimitive->SetMotorTorque(motorTorque);
}

void Wheel::SetSteerAngle(float steerAngle) {
  // With SteerPercent 0.5 a car angle of 30 gives 15 here; a negative share steers the opposite
  // way.
  if (IsSteeringWheel() && WheelPrimitive) WheelPrimitive->SetSteerAngle(SteerPercent * steerAngle);
}

void Wheel::SetHandBrake(bool handBrake) {
  // Wheels without a hand brake, and all wheels on release, get zero torque. This is the same
  // collider value that SetBrakeTorque() writes, so the later of the two calls wins.
  if (WheelPrimitive) WheelPrimitive->SetBrakeTorque(handBrake && HandBrakeWheel ? MaxBrakeTorque : 0.0f);
}

void Wheel::SetBrakeTorque(float brakeTorque) {
  // The argument is a share of MaxBrakeTorque, not a torque: 0.5 with a maximum of 1500 applies
  // 750. It is not clamped.
  if (WheelPrimitive) WheelPrimitive->SetBrakeTorque(MaxBrakeTorque * brakeTorque);
}

void Wheel::Awake() {
  Vehicle_ = plat::Ref<VehicleController>(gameObject()->GetComponentInParent<VehicleController>(true));
  if (!Vehicle_) {
    plat::Log::Error("Wheel", "Parents without CarController");
    SetEnabled(false);
    if (plat::Scene* scene = gameObject()->scene()) scene->Destroy(this);
    return;
  }
  WheelPrimitive = plat::Ref<plat::WheelCollider>(GetComponent<plat::WheelCollider>());
  if (WheelPrimitive) {
    WheelPrimitive->ConfigureVehicleSubsteps(40, 13, 8);
  } else {
    plat::Log::Error(name(), "Wheel without WheelCollider");
  }
  InitDamageObject();
  ViewChilds_.clear();
  if (plat::GameObject* view = WheelView.get()) {
    for (plat::GameObject* child : view->children()) ViewChilds_.emplace_back(child);
  }
  // The callback captures this wheel, so the id is kept for OnDestroy() to remove it if the
  // vehicle is still there.
  resetListener_ = Vehicle_->ResetVehicleAction.Add([this] { OnVehicleReset(); });
}

void Wheel::OnDestroy() {
  if (VehicleController* vehicle = Vehicle_.get()) vehicle->ResetVehicleAction.Remove(resetListener_);
}

// Temperature is left out on purpose of the callers' flow: it falls gradually in ApplyGroundHit()
// instead of dropping at once.
void Wheel::ClearSlip() {
  CurrentForwardSlip_ = 0;
  CurrentSidewaysSlip_ = 0;
  SlipNormalized_ = 0;
}

void Wheel::OnVehicleReset() {
  ClearSlip();
  SetCurrentGroundConfig(GroundDetection::GetDefaultGroundConfig());
}

void Wheel::FixedUpdate() {
  plat::WheelCollider* primitive = WheelPrimitive.get();
  if (!primitive) return;
  plat::WheelHit hit;
  const bool touching = primitive->GetGroundHit(hit);
  ApplyGroundHit(touching, hit, plat::Time::deltaTime());
}

void Wheel::ApplyGroundHit(bool touching, const plat::WheelHit& hit, float dt) {
  plat::WheelCollider* primitive = WheelPrimitive.get();
  if (!primitive) return;
  Hit = hit;
  float targetTemperature = 0;
  if (touching) {
    // A running average of the previous value and the new one.
    CurrentForwardSlip_ = (CurrentForwardSlip_ + std::abs(hit.forwardSlip)) * 0.5f;
    // Halving the gap each step damps single spikes: a steady slip of 0.8 starting from 0 reads
    // 0.4, 0.6, then 0.7.
    CurrentSidewaysSlip_ = (CurrentSidewaysSlip_ + std::abs(hit.sidewaysSlip)) * 0.5f;
    HitPoint_ = hit.point;

    const plat::WheelFrictionCurve& forward = primitive->forwardFriction();
    const plat::WheelFrictionCurve& sideways = primitive->sidewaysFriction();
    const float nF = SlipShare(CurrentForwardSlip_, forward.extremumSlip, forward.asymptoteSlip,
                               forward.asymptoteSlip - forward.extremumSlip);
    // Sideways sliding counts only beyond the asymptote.
    const float nS = SlipShare(CurrentSidewaysSlip_, sideways.asymptoteSlip, sideways.asymptoteSlip,
                               sideways.asymptoteSlip - sideways.extremumSlip);
    // The stronger direction decides. With sideways extremum 0.2 and asymptote 0.5, a slip of 0.65
    // gives 0.5, and full strength comes at 0.8.
    SlipNormalized_ = std::max(nF, nS);
    const bool sliding = CurrentForwardSlip_ > forward.asymptoteSlip || CurrentSidewaysSlip_ > sideways.asymptoteSlip;

    IGroundEntity* entity = GroundDetection::GetGroundEntity(hit.collider ? hit.collider->gameObject() : nullptr);
    const GroundConfigPtr& fallback = GroundDetection::GetDefaultGroundConfig();
    // Ground without an entity of its own uses the default record. An entity is asked by contact
    // point, so one object can answer differently from place to place.
    SetCurrentGroundConfig(entity ? entity->GetGroundConfig(hit.point) : fallback);
    if (sliding) targetTemperature = 1;
  } else {
    ClearSlip();
    SetCurrentGroundConfig(GroundDetection::GetDefaultGroundConfig());
  }
  // At 0.1 per second, ten seconds of sliding take the value from 0 to 1, and cooling takes as
  // long.
  WheelTemperature_ = plat::math::MoveTowards(WheelTemperature_, targetTemperature, dt * TemperatureChangeSpeed);
}

void Wheel::Update() {
  VehicleController* vehicle = Vehicle_.get();
  plat::WheelCollider* primitive = WheelPrimitive.get();
  // While the vehicle is out of sight, Position_ and Rotation_ keep the last drawn pose.
  if (!vehicle || !primitive || !vehicle->VehicleIsVisible()) return;
  primitive->GetWorldPose(Position_, Rotation_);
  if (plat::GameObject* view = WheelView.get()) view->transform().SetPositionAndRotation(Position_, DrawnRotation());
  if (plat::GameObject* support = BrakeSupport.get()) {
    // The support follows the collider's full steering angle; MaxDrawnSteerAngle does not limit
    // it.
    support->transform().SetLocalRotation(glm::angleAxis(glm::radians(primitive->steerAngle()), plat::Vec3(0, 1, 0)));
  }
}

plat::Quat Wheel::DrawnRotation() const {
  const plat::WheelCollider* primitive = WheelPrimitive.get();
  const float steer = primitive ? primitive->steerAngle() : 0.0f;
  if (MaxDrawnSteerAngle <= 0 || std::abs(steer) <= MaxDrawnSteerAngle) return Rotation_;
  // The pose turns the wheel about its mount's up; turn it back by what is over the limit.
  const float over = std::copysign(MaxDrawnSteerAngle, steer) - steer;
  // With a limit of 30, a steer of 40 gives -10 and a steer of -40 gives +10. Multiplying from the
  // left applies the correction after the pose, which keeps the wheel's spin. The collider cannot
  // be null here, since its absence gives steer 0 and returns above.
  return plat::math::AngleAxis(over, primitive->transform().up()) * Rotation_;
}

void Wheel::SetDamage(float damage) {
  const float d = GetClampedDamage(damage);
  MoveableDO::SetDamage(d);
  // Guards the division below.
  if (InitHealth_ <= 0) return;
  // Every hit adds to the tilt.
  const float angle = MaxVisualDamageAngle * (d / InitHealth_);
  const plat::Quat tilt = glm::angleAxis(glm::radians(angle), plat::Vec3(0, 1, 0));
  // The tilt goes to the view's children because Update() overwrites the rotation of the view
  // itself. With health 100 and an angle of 5, a damage of 50 tilts them by 2.5 degrees.
  for (const plat::Ref<plat::GameObject>& child : ViewChilds_) {
    if (plat::GameObject* c = child.get()) c->transform().SetLocalRotation(c->transform().localRotation() * tilt);
  }
}

void Wheel::DoDeath() {
  MoveableDO::DoDeath();

  plat::GameObject* self = gameObject();
  if (!IsTrailWheel) {
    // With at most one other wheel left beside this one the car cannot go on.
    plat::GameObject* parent = self->parent();
    // Counted while this wheel is still attached, so 2 means this one and one other. Every child
    // of the parent counts, whether it is a wheel or not.
    const size_t siblings = parent ? parent->children().size() : 0;
    if (siblings == 2 || siblings == 1) {
      if (M_Game* game = M_Game::I()) {
        game->GameFail();
      } else {
        plat::Log::Warning(name(), "Wheel lost without M_Game in the scene");
      }
    }
  }

  // Cleared by hand because the disabled component no longer refreshes these values, and readers
  // would go on seeing the last slide.
  ClearSlip();
  Hit = plat::WheelHit{};

  SetEnabled(false);
  plat::WheelCollider* primitive = WheelPrimitive.get();
  if (primitive) primitive->SetEnabled(false);

  // The wheel tumbles away as a loose body of its level.
  self->transform().SetParent(LevelOfPart(*self), true);
  // The body first, so the tyre's collider joins it instead of standing as a static one.
  auto* body = self->AddComponent<plat::Rigidbody>();
  // The loose body takes over the collider's mass, or 20 when there is no collider.
  body->SetMass(primitive ? primitive->mass : 20.0f);
  if (plat::GameObject* view = WheelView.get()) {
    if (auto* collider = view->GetComponentInChildren<plat::MeshCollider>(true)) collider->SetEnabled(true);
  }
}

void Wheel::Fields(plat::FieldVisitor& f) {
  // The base's fields come first. WheelPrimitive is not listed because Awake() finds it on the
  // object.
  MoveableDO::Fields(f);
  f("SteerPercent", SteerPercent);
  f("DriveWheel", DriveWheel);
  f("MaxBrakeTorque", MaxBrakeTorque);
  f("HandBrakeWheel", HandBrakeWheel);
  f("WheelView", WheelView);
  f("BrakeSupport", BrakeSupport);
  f("MaxVisualDamageAngle", MaxVisualDamageAngle);
  f("MaxDrawnSteerAngle", MaxDrawnSteerAngle);
  f("IsTrailWheel", IsTrailWheel);
}
