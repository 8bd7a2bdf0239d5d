/*
 * Turns an overlap with a tagged zone into forces on the level's current car, and moves shuttles
 * between two points. A trigger call passes the tag test in Apply and then reaches Step, which
 * looks up the car, finds the road below it by raycast and adds up to four forces. Shuttles work
 * on their own: Start fixes both end points in world space, and each physics step then moves
 * towards the current target and swaps it on arrival.
 */
#include "vehicle/force_zones.h"

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/touch_gestures.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(ExtraGravityBox);
PLAT_REGISTER_COMPONENT(ExtraGravityCheck);
PLAT_REGISTER_COMPONENT(MoveRB);

using plat::Vec3;

namespace {
// The length test keeps a standing car, or one already at its target, from causing a division by
// zero; the force built on the result is then zero.
Vec3 UnitOrZero(const Vec3& v) {
  const float len = glm::length(v);
  return len > 0.00001f ? v / len : Vec3(0);
}
}  // namespace

void ExtraGravityBox::Awake() {
  if (auto* renderer = GetComponent<plat::MeshRenderer>()) renderer->SetEnabled(false);
}

// ---- the car's side ----------------------------------------------------------------------------

void ExtraGravityCheck::Fields(plat::FieldVisitor& f) {
  f("COMLayerMask", COMLayerMask);
  f("forceK", forceK);
}

void ExtraGravityCheck::Apply(plat::Collider& other) {
  if (!other.gameObject()->CompareTag(ExtraGravityBox::kTag)) return;
  Step(other.transform(), plat::Time::fixedDeltaTime(), plat::TouchGestures::FingerCount());
}

void ExtraGravityCheck::Step(const plat::Transform& zone, float dt, int fingers) {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
  plat::Rigidbody* body = car ? car->GetComponent<plat::Rigidbody>() : nullptr;
  plat::PhysicsWorld* world = plat::PhysicsWorld::Instance();
  if (!controller || !body || !world) return;
  plat::GameObject* com = controller->COM.get();
  const plat::Transform& from = com ? com->transform() : car->transform();
  plat::RaycastHit hit;
  // No road within 100 units along the car's own down direction means no forces at all in this
  // step, and forceK keeps its value.
  if (!world->Raycast(from.position(), -from.up(), hit, 100, COMLayerMask)) return;

  const bool holding = fingers > 0;
  // With steps of 0.02 s, forceK needs 50 held steps to reach 1; a single step without a finger
  // drops it back to 0.
  forceK = holding ? std::min(forceK + dt, 1.0f) : 0.0f;
  const Vec3 v = body->velocity();
  const float speed = glm::length(v);
  const float m = body->mass();
  // Pressing grows with speed: at speed 20, mass 1000 and dt 0.02 it is 25 * 20 * 1000 * 0.02 =
  // 10000, against the road's normal.
  body->AddForce(hit.normal * (-25.0f) * speed * m * dt);
  if (holding) {
    // Damage weakens the push: a DamageCount of 4 leaves a quarter of it. Zero counts as 1 to
    // avoid dividing by zero.
    const float hits = controller->DamageCount > 0 ? float(controller->DamageCount) : 1.0f;
    body->AddForce(UnitOrZero(v) * 35.0f * m * dt / hits);
  }
  // x is the car's signed offset from the zone's centre line. The negative factor turns the force
  // back towards the line from either side, and it grows with the distance.
  const float x = zone.InverseTransformPoint(car->transform().position()).x;
  body->AddForce(zone.right() * x * dt * m * (-10000.0f));
  const Vec3 toEnd = UnitOrZero(level->CurrentEndRoadTarget() - car->transform().position());
  body->AddForce(toEnd * speed * 2.0f * forceK * m * dt);
}

// ---- shuttles -----------------------------------------------------------------------------------

void MoveRB::Fields(plat::FieldVisitor& f) {
  f("StartPosition", StartPosition);
  f("EndPosition", EndPosition);
  f("Speed", Speed);
  f("UseRBMovePosition", UseRBMovePosition);
  f("RB", RB);
}

// The points are converted through the parent once, so a parent that moves later does not carry
// the path along. A body found on the object replaces any RB set before.
void MoveRB::Start() {
  plat::GameObject* parent = gameObject()->parent();
  GlobalStartPosition = parent ? parent->transform().TransformPoint(StartPosition) : StartPosition;
  GlobalEndPosition = parent ? parent->transform().TransformPoint(EndPosition) : EndPosition;
  RB = plat::Ref<plat::Rigidbody>(GetComponent<plat::Rigidbody>());
  if (plat::Rigidbody* body = RB.get()) {
    body->SetPosition(GlobalStartPosition);
  } else {
    transform().SetPosition(GlobalStartPosition);
  }
  TargetPosition = GlobalEndPosition;
  started_ = true;
}

// Before Start has run, TargetPosition is still the zero vector, so earlier physics steps must not
// move the object.
void MoveRB::FixedUpdate() {
  if (started_) Step(plat::Time::fixedDeltaTime());
}

void MoveRB::Step(float dt) {
  plat::Rigidbody* body = RB.get();
  const Vec3 position = body ? body->position() : transform().position();
  const Vec3 d = TargetPosition - position;
  // Arrival swaps the target before the move is worked out, so the same step already heads back.
  // The exact comparison works because TargetPosition is always a copy of one of the two end
  // points.
  if (glm::dot(d, d) < 1e-10f) {
    TargetPosition = TargetPosition == GlobalStartPosition ? GlobalEndPosition : GlobalStartPosition;
  }
  const Vec3 toTarget = TargetPosition - position;
  const float distance = glm::length(toTarget);
  const float stepLength = Speed * dt;
  // At Speed 10 and dt 0.02 a step covers 0.2; with 0.15 left the body lands exactly on the target
  // instead of overshooting. This branch also avoids dividing by a distance of 0 when both end
  // points coincide.
  const Vec3 next = distance <= stepLength ? TargetPosition : position + toTarget / distance * stepLength;
  if (!body) {
    transform().SetPosition(next);
  } else if (UseRBMovePosition) {
    body->MovePosition(next);
  } else {
    body->SetPosition(next);
  }
}
