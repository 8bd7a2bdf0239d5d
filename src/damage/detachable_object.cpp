/*
 * Takes a vehicle part from fixed through loose to detached. SetDamageForce weighs the hits until
 * SetAsLoose gives the part a body of its own, a hinge to the vehicle if one is listed, and a
 * place in the level. Update then kills the mounted parts and watches the hinge, and Detach ends
 * the process once the hinge is gone, broken or stretched. IsLoose_ and IsDetached_ are set once
 * and not cleared here.
 */
#include "damage/detachable_object.h"

#include "damage/damageable_object.h"
#include "damage/vehicle_damage_controller.h"
#include "flow/level_of_part.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/vehicle_controller.h"

PLAT_REGISTER_COMPONENT(DetachableObject);

using plat::Vec3;

void DetachableObject::Fields(plat::FieldVisitor& f) {
  f("Mass", Mass);
  f("Drag", Drag);
  f("AngularDrag", AngularDrag);
  f("LooseForce", LooseForce);
  f("BreakForce", BreakForce);
  f("Joints", Joints);
  f("DamageCheckPoints", DamageCheckPoints);
  f("UseLoseHealth", UseLoseHealth);
  f("SetNewLayerAfterDetach", SetNewLayerAfterDetach);
  f("LayerAfterDetach", LayerAfterDetach);
}

plat::HingeJoint* DetachableObject::Hinge() const { return hinge_.get(); }
plat::Rigidbody* DetachableObject::RB() const { return rb_.get(); }

// Runs from Start, SetDamageForce and SetAsLoose, whichever comes first, because a hit may arrive
// before Start. It must happen while the part still hangs under the vehicle: the parent lookups
// and InitialPos_ depend on that place in the hierarchy.
void DetachableObject::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  plat::GameObject* self = gameObject();
  std::vector<DamageableObject*> parts;
  self->GetComponentsInChildren(parts, true);
  for (DamageableObject* p : parts) DestroyableChilds.emplace_back(p);
  std::vector<plat::Collider*> colliders;
  self->GetComponentsInChildren(colliders, true);
  for (plat::Collider* c : colliders) Colliders.emplace_back(c);
  ParentBody = plat::Ref<plat::Rigidbody>(self->GetComponentInParent<plat::Rigidbody>());
  if (auto* controller = self->GetComponentInParent<VehicleDamageController>()) {
    DamageController = plat::Ref<VehicleDamageController>(controller);
    Vehicle = plat::Ref<VehicleController>(controller->GetComponent<VehicleController>());
  }
  InitialPos_ = transform().localPosition();
  LooseHealth = LooseForce;
}

void DetachableObject::Start() {
  Prepare();
  // Zero means loose from the start; with a negative value SetDamageForce ignores all hits.
  if (LooseForce == 0) SetAsLoose();
}

void DetachableObject::SetDamageForce(float force) {
  Prepare();
  if (IsLoose_ || LooseForce <= 0) return;
  // With UseLoseHealth hits add up: from a LooseForce of 100, hits of 60 and 50 leave -10 and
  // loosen the part. Without it a single hit has to reach 100.
  if (UseLoseHealth) {
    LooseHealth -= force;
    if (LooseHealth <= 0) SetAsLoose();
  } else if (LooseForce <= force) {
    SetAsLoose();
  }
}

void DetachableObject::SetAsLoose() {
  if (IsLoose_) return;
  Prepare();
  IsLoose_ = true;
  plat::GameObject* self = gameObject();
  plat::Rigidbody* parent = ParentBody.get();
  // The parent's velocity is taken before the part's own body changes the compound.
  const Vec3 worldPos = transform().position();
  // Taken at the part's position, since on a turning car a point off the centre moves differently
  // from the centre.
  const Vec3 velocity = parent ? parent->GetPointVelocity(worldPos) : Vec3(0);
  const Vec3 angular = parent ? parent->angularVelocity() : Vec3(0);
  auto* body = self->AddComponent<plat::Rigidbody>();
  body->SetMass(Mass);
  body->SetDrag(Drag);
  body->SetAngularDrag(AngularDrag);
  rb_ = plat::Ref<plat::Rigidbody>(body);
  for (const auto& c : Colliders) {
    if (plat::Collider* collider = c.get()) collider->SetEnabled(true);
  }
  if (!parent) {
    transform().SetParent(LevelOfPart(*gameObject()), true);
    return;
  }
  // The part overlaps the car's own colliders: it must never collide with the car, also after
  // its hinge is gone.
  if (plat::PhysicsWorld* world = plat::PhysicsWorld::Instance()) world->Flush();
  body->IgnoreCollisionWith(*parent);
  body->SetInterpolation(parent->interpolation());
  // The part takes its mass along: a car of 1500 losing a part of 20 goes on with 1480.
  parent->SetMass(parent->mass() - Mass);
  body->SetVelocity(velocity);
  body->SetAngularVelocity(angular);
  // Has to run before the part moves to the level, because AddHinge reads the current parent as
  // the node to measure from. A part without listed joints gets no hinge, and its next Update
  // detaches it.
  if (!Joints.empty()) AddHinge(Joints[size_t(plat::Random::Range(0, int(Joints.size())))]);
  // A body of its own moves by physics alone: left under the moving car, every step would carry
  // it along with the car and fight the hinge. It hangs in the level; the hinge holds it.
  transform().SetParent(LevelOfPart(*gameObject()), true);
}

void DetachableObject::AddHinge(const PartJoint& j) {
  auto* hinge = gameObject()->AddComponent<plat::HingeJoint>();
  hinge->connectedBody = ParentBody;
  hinge->autoConfigureConnectedAnchor = false;
  hinge->anchor = j.hingeAnchor;
  hinge->axis = j.hingeAxis;
  // Uses the mount position stored by Prepare: (0, 1, 2) with a hinge anchor of (0.5, 0, 0) gives
  // (0.5, 1, 2).
  hinge->connectedAnchor = InitialPos_ + j.hingeAnchor;
  hinge->enableCollision = false;
  hinge->useLimits = j.useLimits;
  hinge->limits = {j.minLimit, j.maxLimit, j.bounciness};
  hinge->useSpring = j.useSpring;
  hinge->spring = {j.springForce, j.springDamper, j.springTargetPosition};
  hinge->breakForce = BreakForce;
  // An infinite torque limit leaves BreakForce as the one load that breaks the joint.
  hinge->breakTorque = std::numeric_limits<float>::infinity();
  hinge->Apply();
  hinge_ = plat::Ref<plat::HingeJoint>(hinge);
  if (plat::GameObject* parent = gameObject()->parent()) {
    hingeParent_ = plat::Ref<plat::GameObject>(parent);
    // Kept in the old parent's frame, so the point travels with the car and Update can compare it
    // with the part's own anchor.
    OnStartJointPos = parent->transform().InverseTransformPoint(transform().TransformPoint(j.hingeAnchor));
  }
}

void DetachableObject::KillMountedParts() {
  for (const auto& ref : DestroyableChilds) {
    if (DamageableObject* part = ref.get()) part->Kill();
  }
  ChildsIsDestroyed = true;
}

void DetachableObject::Update() {
  if (!IsLoose_ || IsDetached_) return;
  // Done ahead of the hinge checks, so a part that detaches in this same frame still loses what is
  // mounted on it.
  if (!ChildsIsDestroyed) KillMountedParts();
  plat::HingeJoint* hinge = hinge_.get();
  if (!hinge) {
    Detach();
    return;
  }
  // The hinge point is measured on the car's node the part hung from.
  plat::GameObject* parent = hingeParent_.get();
  // With that node gone there is nothing to measure against, and the part stays on its hinge.
  if (!parent) return;
  const Vec3 start = parent->transform().TransformPoint(OnStartJointPos);
  const Vec3 anchor = transform().TransformPoint(hinge->anchor);
  const Vec3 d = start - anchor;
  // Compares squares to spare the root, with a limit of 0.5 units: a gap of 0.6 gives 0.36 and
  // detaches, 0.4 gives 0.16 and holds.
  if (glm::dot(d, d) > 0.25f) Detach();
}

void DetachableObject::OnJointBreak(float) { Detach(); }

void DetachableObject::Detach() {
  if (IsDetached_) return;
  SetEnabled(false);
  IsDetached_ = true;
  if (plat::HingeJoint* hinge = hinge_.get()) {
    // A joint that has already broken is not destroyed again.
    if (!hinge->isBroken()) gameObject()->scene()->Destroy(hinge);
  }
  if (SetNewLayerAfterDetach) gameObject()->SetLayer(LayerAfterDetach);
  transform().SetParent(LevelOfPart(*gameObject()), true);
}

void DetachableObject::OnCollisionEnter(const plat::Collision& collision) {
  if (!IsLoose_ || IsDetached_) return;
  // Only the part's own body: while fixed its colliders belong to the car's body.
  if (!rb_) return;
  // The part has its own body now, so its contacts are passed on to the car by hand for as long as
  // it hangs there.
  if (VehicleDamageController* controller = DamageController.get()) controller->HandleCollision(collision);
  if (VehicleController* vehicle = Vehicle.get()) vehicle->OnCollisionEnter(collision);
}
