#include "cameras/camera_target_check.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cameras/camera_multi_target.h"
#include "cameras/camera_target.h"
#include "cameras/m_camera.h"
#include "cameras/velocity_camera_target.h"
#include "drivers/user_input.h"
#include "flow/m_level.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(CameraTargetCheck);

namespace {
// Calls another manager's operation when it is there; a game without that manager skips it.
void CallIfPresent(const char* operation, plat::GameObject* caller) {
  if (!plat::HandlerRegistry::Has(operation)) return;
  static const std::vector<nlohmann::json> kNoArgs;
  plat::HandlerRegistry::Call(operation, kNoArgs, caller);
}

// The spectator component of the object hit or of one of its parents.
plat::Component* FindSpectator(plat::GameObject* object) {
  for (plat::GameObject* o = object; o; o = o->parent()) {
    if (plat::Component* c = o->GetComponentByType("Character")) return c;
  }
  return nullptr;
}

// The car's damage sensitivity lives on its damage controller, found by name so the check does
// not depend on the deformation code.
void SetDamageFactor(plat::GameObject* car, float factor) {
  std::vector<plat::GameObject*> stack{car};
  while (!stack.empty()) {
    plat::GameObject* o = stack.back();
    stack.pop_back();
    if (plat::Component* controller = o->GetComponentByType("VehicleDamageController")) {
      plat::FieldContext context;
      plat::LoadFields(*controller, plat::Json{{"DamageFactor", factor}}, context);
      return;
    }
    for (plat::GameObject* c : o->children()) stack.push_back(c);
  }
}
}  // namespace

// Joining at creation already frames the car in the very frame its level is built (the
// director follows on in that frame's after-updates); the first frame joins again for a
// director that came later.
void CameraTargetCheck::Awake() { JoinFraming(); }

void CameraTargetCheck::Start() { JoinFraming(); }

void CameraTargetCheck::JoinFraming() {
  M_Camera* director = M_Camera::I();
  CameraMultiTarget* framing = director ? director->CameraMultiTarget.get() : nullptr;
  // A car driven without the game's scene camera (tools, tests of other parts) has none to join.
  if (!framing) return;
  framing->_targets.assign(1, plat::Ref<plat::GameObject>(gameObject()));
}

void CameraTargetCheck::FixedUpdate() {
  plat::Rigidbody* body = tumble_.body.get();
  if (!body) return;
  tumble_.elapsed += plat::Time::fixedDeltaTime();
  const float t = std::min(tumble_.elapsed / kTumbleSeconds, 1.0f);
  const float x = tumble_.from + (kTumbleAngularVelocity - tumble_.from) * t;
  body->SetAngularVelocity({x, tumble_.twist * x, 0});
  if (t >= 1) tumble_.body = nullptr;
}

void CameraTargetCheck::OnTriggerEnter(plat::Collider& other) { OnEntered(other); }

void CameraTargetCheck::OnEntered(plat::Collider& other) {
  plat::Ref<plat::GameObject> object(other.gameObject());
  plat::Ref<plat::Collider> collider(&other);
  if (object && object->CompareTag(CameraTarget::kTag)) {
    if (M_Camera* director = M_Camera::I()) director->GoToCamera(object->GetComponent<CameraTarget>());
  }
  if (object && object->CompareTag(VelocityCameraTarget::kTag)) {
    if (M_Camera* director = M_Camera::I()) director->GoToCamera(object->GetComponent<VelocityCameraTarget>());
  }
  if (object && collider && object->CompareTag(kRagDollTag)) KnockOverSpectator(*collider);
  if (object && collider && object->CompareTag(kRampEndHitBoxTag)) LaunchFromRamp(*collider);
}

void CameraTargetCheck::KnockOverSpectator(plat::Collider& other) {
  if (plat::Component* spectator = FindSpectator(other.gameObject())) {
    plat::GameObject* body = spectator->gameObject();
    if (auto* hitBox = body->GetComponent<plat::BoxCollider>()) hitBox->SetEnabled(false);
    if (auto* animator = body->GetComponentInChildren<plat::Animator>(true)) animator->SetEnabled(false);
  }
  CallIfPresent(kAddCoinRagdollHit, other.gameObject());
}

void CameraTargetCheck::LaunchFromRamp(plat::Collider& hitBox) {
  hitBox.SetEnabled(false);
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  if (!car) return;
  if (auto* controller = car->GetComponent<CarController>()) {
    controller->RampEndHit = false;
    controller->IsRampLaunch = true;
  }
  if (auto* input = car->GetComponent<UserInput>()) {
    input->IsDynamicAngularDrag = false;
    input->IsRigidBodyFallow = false;
  }
  SetDamageFactor(car, kRampDamageFactor);

  if (auto* body = car->GetComponent<plat::Rigidbody>()) {
    tumble_.body = body;
    tumble_.from = body->angularVelocity().x;
    tumble_.twist = plat::Random::Range(-1.0f, 1.0f);
    tumble_.elapsed = 0;
  }
  CallIfPresent(kNosOff, gameObject());
}
