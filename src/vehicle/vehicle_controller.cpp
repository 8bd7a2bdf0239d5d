/*
 * Measures a vehicle and passes its events on. Awake() finds the body, fills in a missing view or
 * driver, then measures the bounds once. After that, FixedUpdate() stores speed and signed angle
 * from the body, and the speed and direction getters answer from those stored numbers, so they are
 * as old as the last physics step. Visibility is refreshed on request instead, and ground contact
 * is asked of the wheels at each call.
 */
#include "vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/scalar.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/action_extentions.h"
#include "vehicle/game_settings.h"
#include "vehicle/wheel.h"

PLAT_REGISTER_COMPONENT(VehicleController);

namespace {

constexpr float kVisibilityCheckInterval = 0.5f;

// Active as far as the vehicle is concerned: the object and every parent up to the vehicle are
// switched on. During creation the children are not yet activated by the scene, so the scene's
// own flag cannot answer this.
bool ActiveUpTo(const plat::GameObject* object, const plat::GameObject* vehicleRoot) {
  for (const plat::GameObject* o = object; o; o = o->parent()) {
    if (!o->activeSelf()) return false;
    // The root's own switch is tested before the walk stops here; parents above the vehicle are
    // not looked at.
    if (o == vehicleRoot) return true;
  }
  return true;
}

// A part with a physics body of its own (a trailer riding on the truck until its first frame)
// is another vehicle: its renderers are no part of this one's bounds.
bool SeparateBodyUpTo(const plat::GameObject* object, const plat::GameObject* vehicleRoot) {
  // The walk stops short of the root, whose own Rigidbody would otherwise exclude every part.
  for (const plat::GameObject* o = object; o && o != vehicleRoot; o = o->parent()) {
    if (o->GetComponent<plat::Rigidbody>()) return true;
  }
  return false;
}

}  // namespace

ICarControl* VehicleController::CarControl() const {
  // Only a driver that is a plat::Object has a life record. Any other driver is returned as
  // stored, so its owner must call SetCarControl(nullptr) before destroying it.
  if (carControlLife_ && !carControlLife_->alive) return nullptr;
  return carControl_;
}

void VehicleController::SetCarControl(ICarControl* control) {
  carControl_ = control;
  auto* object = dynamic_cast<plat::Object*>(control);
  carControlLife_ = object ? object->life() : nullptr;
}

float VehicleController::SpeedInHour() const {
  const GameSettings* settings = B::GameSettings();
  return SpeedInHour(settings ? settings->EnumMeasurementSystem : MeasurementSystem::KM);
}

float VehicleController::SpeedInHour(MeasurementSystem system) const {
  // A speed of 10 gives 36 km/h or about 22.4 mph.
  return CurrentSpeed_ * (system == MeasurementSystem::KM ? C::KPHMult : C::MPHMult);
}

int VehicleController::VehicleDirection() const {
  if (CurrentSpeed_ < 1) return 0;
  return std::abs(VelocityAngle_) < 90 ? 1 : -1;
}

bool VehicleController::VehicleIsVisible() {
  const float now = plat::Time::time();
  // After a refresh at 10.0 s, calls up to and including 10.5 s reuse its answer.
  if (now - LastCheckVisibleTime_ <= kVisibilityCheckInterval) return _VehicleIsVisible;
  _VehicleIsVisible = false;
  for (const plat::Ref<plat::Renderer>& view : BaseViews) {
    if (view && view->isVisible()) {
      _VehicleIsVisible = true;
      break;
    }
  }
  LastCheckVisibleTime_ = now;
  return _VehicleIsVisible;
}

bool VehicleController::VehicleIsGrounded() const {
  for (const plat::Ref<Wheel>& wheel : Wheels) {
    if (wheel && wheel->IsGrounded()) return true;
  }
  return false;
}

float VehicleController::SignedVelocityAngle(const plat::Vec3& v, const plat::Vec3& f) {
  const float lengths = glm::length(v) * glm::length(f);
  float angle = 0;
  if (lengths >= 1e-15f) {
    // Rounding can push the quotient just past 1, where acos would return NaN.
    angle = std::acos(plat::math::Clamp(glm::dot(v, f) / lengths, -1.0f, 1.0f)) * 57.29578f;
  }
  const plat::Vec3 up(0, 1, 0);
  const float side = glm::dot(up, glm::cross(v, f)) >= 0 ? 1.0f : -1.0f;
  // With f = (0,0,1) and v = (1,0,0) the cross product points down, side is -1 and the result is
  // +90.
  return -(angle * side);
}

void VehicleController::Awake() {
  RB_ = plat::Ref<plat::Rigidbody>(GetComponent<plat::Rigidbody>());
  if (!RB_) plat::Log::Error(name(), "Vehicle without Rigidbody");

  bool anyView = std::any_of(BaseViews.begin(), BaseViews.end(), [](auto& v) { return bool(v); });
  if (!anyView) {
    BaseViews.clear();
    if (auto* first = gameObject()->GetComponentInChildren<plat::Renderer>(true)) BaseViews.emplace_back(first);
  }

  if (COM && RB_) {
    RB_->SetCenterOfMass(COM->transform().localPosition());
  } else if (!COM) {
    plat::Log::Error(name(), "Vehicle without COM marker");
  }

  // A driver set before Awake() is kept; otherwise one is looked for on this same object.
  if (!CarControl()) {
    if (auto* control = GetComponent<ICarControl>()) SetCarControl(control);
  }

  ComputeBounds();
}

void VehicleController::ComputeBounds() {
  plat::Transform& t = transform();
  const plat::Quat remembered = t.rotation();
  // Renderer boxes follow the world axes, so the vehicle is turned to no rotation while they are
  // merged. A 2 by 4 body standing at 45 degrees would otherwise measure about 4.24 both ways.
  t.SetRotation(plat::Quat(1, 0, 0, 0));

  std::vector<plat::MeshRenderer*> renderers;
  gameObject()->GetComponentsInChildren<plat::MeshRenderer>(renderers, true);
  bool found = false;
  plat::Bounds box;
  for (plat::MeshRenderer* r : renderers) {
    if (!r->enabled() || !ActiveUpTo(r->gameObject(), gameObject())) continue;
    if (SeparateBodyUpTo(r->gameObject(), gameObject())) continue;
    const plat::Bounds b = r->bounds();
    // The first box replaces the default one, which would otherwise be merged in as if it were a
    // part.
    if (!found) {
      box = b;
      found = true;
    } else {
      box.Encapsulate(b);
    }
  }
  if (found) {
    // This must come before the rotation is restored, because the centre was measured in the
    // unrotated pose. Only the centre is converted; the size keeps its world scale.
    box.center = t.InverseTransformPoint(box.center);
    Bounds_ = box;
    const plat::Vec3 size = box.size();
    Size_ = std::max({size.x, size.y, size.z});
  } else {
    plat::Log::Error(name(), "Vehicle without a mesh renderer");
  }
  t.SetRotation(remembered);
}

void VehicleController::FixedUpdate() {
  plat::Rigidbody* body = RB_.get();
  if (!body) return;
  const plat::Vec3 v = body->velocity();
  // This is the full 3D speed, so falling counts too.
  CurrentSpeed_ = glm::length(v);
  VelocityAngle_ = SignedVelocityAngle(v, transform().forward());
}

void VehicleController::OnCollisionEnter(const plat::Collision& collision) {
  // A contact without a game object is still reported.
  if (collision.gameObject && collision.gameObject->CompareTag("Barrier")) return;
  ActionExtentions::SafeInvoke(CollisionAction, this, collision);
}

void VehicleController::ResetVehicle() {
  if (plat::Rigidbody* body = RB_.get()) {
    body->SetVelocity(plat::Vec3(0));
    body->SetAngularVelocity(plat::Vec3(0));
  }
  plat::Transform& t = transform();
  // Only the heading survives the reset; pitch and roll are dropped.
  const float yaw = t.eulerAngles().y;
  t.SetPosition(t.position() + plat::Vec3(0, 2, 0));
  t.SetRotation(glm::angleAxis(glm::radians(yaw), plat::Vec3(0, 1, 0)));
  // Raised last, so listeners such as the wheels find the vehicle already moved and its velocities
  // cleared.
  ActionExtentions::SafeInvoke(ResetVehicleAction);
}

void VehicleController::Fields(plat::FieldVisitor& f) {
  f("Wheels", Wheels);
  f("COM", COM);
  f("BaseViews", BaseViews);
}
