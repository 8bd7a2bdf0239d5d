#pragma once
// A body part that crashes can knock loose (door, hood, bumper). Hits near its check points wear
// down a loosening budget; when it is used up the part gets its own body and hangs on one of its
// hinges (picked at random) from the car. When the hinge breaks, or the part swings more than
// half a unit off its hinge point, it is detached for good and left to the level. Lamps and
// glass mounted on it die once it hangs loose.
#include <vector>

#include "damage/damage_records.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/physics/joint_break.h"
#include "platform/physics/layers.h"

namespace plat {
class Collider;
class HingeJoint;
class Rigidbody;
}  // namespace plat
class DamageableObject;
class VehicleController;
class VehicleDamageController;

class DetachableObject : public plat::Component, public plat::JointBreakListener {
  PLAT_COMPONENT(DetachableObject)
 public:
  float Mass = 0.1f;
  float Drag = 0;
  float AngularDrag = 0.05f;
  // Threshold and budget; 0 loose from the start, below 0 never loosened by hits.
  float LooseForce = 1;
  float BreakForce = 25;
  std::vector<PartJoint> Joints;
  std::vector<plat::Vec3> DamageCheckPoints{plat::Vec3(0)};
  bool UseLoseHealth = true;
  bool SetNewLayerAfterDetach = false;
  int LayerAfterDetach = 0;
  bool ChildsIsDestroyed = false;

  // Gathered on the first frame.
  std::vector<plat::Ref<DamageableObject>> DestroyableChilds;
  std::vector<plat::Ref<plat::Collider>> Colliders;
  plat::Ref<plat::Rigidbody> ParentBody;
  plat::Ref<VehicleDamageController> DamageController;
  plat::Ref<VehicleController> Vehicle;
  plat::Vec3 OnStartJointPos{0};
  float LooseHealth = 1;

  bool IsLoose() const { return IsLoose_; }
  bool IsDetached() const { return IsDetached_; }
  plat::HingeJoint* Hinge() const;
  plat::Rigidbody* RB() const;
  const plat::Vec3& InitialPos() const { return InitialPos_; }

  // One hit of this strength.
  void SetDamageForce(float force);
  // Loose: own body, hinge, mounted parts to die. Only the first call acts.
  void SetAsLoose();
  // Gathers what the part needs (the first frame does it; a hit before that does it too).
  void Prepare();

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const plat::Collision& collision) override;
  void OnJointBreak(float breakForce) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void Detach();
  void KillMountedParts();
  void AddHinge(const PartJoint& joint);

  bool prepared_ = false;
  bool IsLoose_ = false;
  bool IsDetached_ = false;
  plat::Vec3 InitialPos_{0};
  plat::Ref<plat::HingeJoint> hinge_;
  plat::Ref<plat::GameObject> hingeParent_;  // the car's node the part hung from
  plat::Ref<plat::Rigidbody> rb_;
};
