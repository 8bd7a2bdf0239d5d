#include "platform/physics/wheel_collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/math/rotation.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace plat {
PLAT_REGISTER_COMPONENT(WheelCollider);

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The tyre force in a sub-step in which it acts against `freeSlip` (the slip there would be
// without it). `compliance` is how much slip one unit of impulse removes in the sub-step. While
// the tyre grips, the force and the slip it leaves agree with the curve (found by bisection on
// the rising part, which is stiff near zero); once the slip cannot be held below the extremum,
// the tyre slides and the force is the curve's at the free slip. It never reverses the slip.
float TyreForce(const WheelFrictionCurve& curve, float load, float freeSlip, float compliance) {
  float free = std::abs(freeSlip);
  if (free <= 0 || load <= 0 || compliance <= 0) return 0;
  auto residual = [&](float left) { return left + compliance * curve.Evaluate(left) * load - free; };
  float gripLimit = std::min(free, std::max(curve.extremumSlip, 1e-6f));
  float force;
  if (residual(gripLimit) >= 0) {
    // The residual rises and is concave on the gripping piece, so Newton's steps from zero
    // approach the root from below without overshooting; a few steps are plenty.
    float left = 0;
    for (int i = 0; i < 8; ++i) {
      float slope = 0;
      float value = curve.EvaluateRising(left, slope);
      float g = left + compliance * value * load - free;
      float dg = 1 + compliance * slope * load;
      float step = -g / dg;
      left = std::min(left + step, gripLimit);
      if (std::abs(step) <= 1e-5f * gripLimit) break;
    }
    force = (free - left) / compliance;
  } else {
    force = std::min(curve.Evaluate(free) * load, free / compliance);
  }
  return Sign(freeSlip) * force;
}

// Brake and rolling resistance act like dry friction on the spin: they stop it, never reverse it.
float ApplyStoppingTorque(float omega, float torque, float inertia, float h) {
  float change = torque * h / inertia;
  return std::abs(omega) <= change ? 0.0f : omega - Sign(omega) * change;
}
}  // namespace

GameObject* WheelHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* WheelHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  if (world_) world_->RemoveWheel(this);
}

void WheelCollider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Instance()) w->AddWheel(this);
}

void WheelCollider::OnDisable() {
  if (world_) world_->RemoveWheel(this);
  grounded_ = false;
}

void WheelCollider::Fields(FieldVisitor& f) {
  f("mass", mass, FieldRange<float>{1e-2f, 1e4f});
  f("radius", radius, FieldRange<float>{1e-2f, 10});
  f("wheelDampingRate", wheelDampingRate, FieldRange<float>{0, 1e5f});
  f("suspensionDistance", suspensionDistance, FieldRange<float>{0, 10});
  f("forceAppPointDistance", forceAppPointDistance);
  f("center", center);
  f("spring", suspensionSpring.spring, FieldRange<float>{0, 1e8f});
  f("damper", suspensionSpring.damper, FieldRange<float>{0, 1e7f});
  f("targetPosition", suspensionSpring.targetPosition);
  f("forwardFriction", forwardFriction_);
  f("sidewaysFriction", sidewaysFriction_);
  f("raycastMask", raycastMask);
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& c) { forwardFriction_ = c; }
void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& c) { sidewaysFriction_ = c; }

void WheelCollider::SetMotorTorque(float torque) {
  if (!std::isfinite(torque)) return Log::Error(name(), "Wheel refused a non-finite motor torque");
  motorTorque_ = torque;
}

void WheelCollider::SetBrakeTorque(float torque) {
  if (!std::isfinite(torque)) return Log::Error(name(), "Wheel refused a non-finite brake torque");
  brakeTorque_ = std::max(torque, 0.0f);
}

void WheelCollider::SetSteerAngle(float degrees) {
  if (!std::isfinite(degrees)) return Log::Error(name(), "Wheel refused a non-finite steer angle");
  steerAngle_ = degrees;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
  auto apply = [&](WheelCollider& w) {
    w.substepThreshold_ = speedThreshold;
    w.substepsBelow_ = std::max(stepsBelow, 1);
    w.substepsAbove_ = std::max(stepsAbove, 1);
  };
  apply(*this);
  if (!world_) return;
  world_->Flush();  // wheels added with this one may not know their body yet
  if (!body_) return;
  for (WheelCollider* w : world_->wheels_) {
    if (w->body_ == body_) apply(*w);
  }
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  Quat rot = t.rotation();
  Vec3 up = rot * axis::Up;
  float travel = std::max(suspensionDistance, 0.0f);
  position = t.TransformPoint(center) - up * (travel - compression_);
  rotation = math::AngleAxis(steerAngle_, up) * rot * math::AngleAxis(spinAngle_, axis::Right);
}

void WheelCollider::IntegrateFreeSpin(float dt) {
  float inertia = Inertia();
  angularVelocity_ += (motorTorque_ - wheelDampingRate * angularVelocity_) * dt / inertia;
  angularVelocity_ = ApplyStoppingTorque(angularVelocity_, brakeTorque_, inertia, dt);
}

void WheelCollider::BeforeStep(PhysicsWorld& world, float dt) {
  btRigidBody* rb = body_ ? body_->btBody() : nullptr;
  // A resting car keeps its last contact until something wakes it, or until what it rests on
  // is destroyed: then it is woken to look for ground again rather than hang in the air.
  if (rb && body_->inWorld_ && !rb->isActive() && motorTorque_ == 0 && angularVelocity_ == 0) {
    if (!grounded_ || hit_.collider) return;
    rb->activate();
  }
  grounded_ = false;
  if (!rb || !body_->inWorld_ || body_->isKinematic()) {
    IntegrateFreeSpin(dt);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * 57.29578f, 360.0f);
    return;
  }
  if (motorTorque_ != 0) rb->activate();

  const Transform& t = transform();
  const Quat rot = t.rotation();
  const Vec3 up = rot * axis::Up;
  const Vec3 mount = t.TransformPoint(center);
  const float travel = std::max(suspensionDistance, 0.0f);
  const int mask = raycastMask & world.LayerCollisionMask(gameObject()->layer());

  RaycastHit ground;
  if (!world.RaycastIgnoring(mount, -up, travel + radius, mask, body_, ground)) {
    compression_ = 0;
    hit_ = WheelHit{};
    IntegrateFreeSpin(dt);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * 57.29578f, 360.0f);
    return;
  }
  grounded_ = true;
  compression_ = std::clamp(travel + radius - ground.distance, 0.0f, travel);

  // Suspension: spring about the target position, damper on the closing speed.
  Rigidbody* groundBody = ground.collider ? ground.collider->attachedRigidbody() : nullptr;
  const btVector3 com = rb->getCenterOfMassPosition();
  Vec3 vBody = FromBt(rb->getVelocityInLocalPoint(ToBt(ground.point) - com));
  Vec3 vGround = groundBody && groundBody->btBody() ? groundBody->GetPointVelocity(ground.point) : Vec3(0);
  Vec3 vRel = vBody - vGround;
  float closing = -glm::dot(vRel, up);
  float load = suspensionSpring.spring * (compression_ - suspensionSpring.targetPosition * travel) +
               suspensionSpring.damper * closing;
  load = std::max(load, 0.0f);

  // Tyre frame on the ground.
  Vec3 n = ground.normal;
  Vec3 steered = math::AngleAxis(steerAngle_, up) * (rot * axis::Forward);
  Vec3 fwd = steered - n * glm::dot(steered, n);
  if (glm::dot(fwd, fwd) < 1e-8f) fwd = rot * axis::Forward;
  fwd = glm::normalize(fwd);
  Vec3 side = glm::normalize(glm::cross(n, fwd));

  // Sub-stepped tyre. Each sub-step lets the motor act on the spin, then finds the tyre forces
  // for that slip; the contact's share of the body moves with them, so slips close as they would
  // on the whole car.
  const int steps = std::max(substepsFor(glm::length(FromBt(rb->getLinearVelocity()))), 1);
  const float h = dt / float(steps);
  const float inertia = Inertia();
  const float share = std::max(body_->mass() / float(std::max(wheelsOnBody_, 1)), 1e-3f);
  const float longCompliance = h * (radius * radius / inertia + 1.0f / share);
  const float latCompliance = h / share;
  const float peakLong = std::max(forwardFriction_.extremumValue, forwardFriction_.asymptoteValue) *
                         std::abs(forwardFriction_.stiffness) * load;
  const float peakLat = std::max(sidewaysFriction_.extremumValue, sidewaysFriction_.asymptoteValue) *
                        std::abs(sidewaysFriction_.stiffness) * load;
  float vLong = glm::dot(vRel, fwd);
  float vLat = glm::dot(vRel, side);
  float impulseLong = 0, impulseLat = 0;
  float slipLong = 0;
  for (int i = 0; i < steps; ++i) {
    slipLong = angularVelocity_ * radius - vLong;
    float spun = angularVelocity_ + (motorTorque_ - wheelDampingRate * angularVelocity_) * h / inertia;
    float fx = TyreForce(forwardFriction_, load, spun * radius - vLong, longCompliance);
    float fy = -TyreForce(sidewaysFriction_, load, vLat, latCompliance);
    // Friction ellipse: both directions together cannot exceed the tyre's grip.
    if (peakLong > 0 && peakLat > 0) {
      float ex = fx / peakLong, ey = fy / peakLat;
      float e = ex * ex + ey * ey;
      if (e > 1) {
        float k = 1.0f / std::sqrt(e);
        fx *= k;
        fy *= k;
      }
    }
    angularVelocity_ = spun - fx * radius * h / inertia;
    angularVelocity_ = ApplyStoppingTorque(angularVelocity_, brakeTorque_, inertia, h);
    vLong += fx * h / share;
    vLat += fy * h / share;
    impulseLong += fx * h;
    impulseLat += fy * h;
  }
  spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * 57.29578f, 360.0f);

  Vec3 force = up * load + (fwd * impulseLong + side * impulseLat) / dt;
  Vec3 at = ground.point + up * forceAppPointDistance;
  rb->applyForce(ToBt(force), ToBt(at) - com);
  if (groundBody && groundBody->btBody() && !groundBody->isKinematic()) {
    btRigidBody* g = groundBody->btBody();
    g->applyForce(ToBt(-force), ToBt(ground.point) - g->getCenterOfMassPosition());
    g->activate();
  }

  hit_.point = ground.point;
  hit_.normal = n;
  hit_.forwardDir = fwd;
  hit_.sidewaysDir = side;
  hit_.force = load;
  hit_.forwardSlip = slipLong;
  hit_.sidewaysSlip = vLat;
  hit_.collider = ground.collider;
}

}  // namespace plat
