/*
 * Keeps a part's health and raises its events as damage arrives. SetDamage and Kill both end in
 * the death event followed by DoDeath, and both leave a part without health alone, so a death is
 * not repeated.
 */
#include "damage/damageable_object.h"

#include <cmath>

#include "platform/render/mesh_filter.h"

PLAT_REGISTER_COMPONENT(DamageableObject);

void DamageableObject::InitDamageObject() {
  if (IsInited_) return;
  IsInited_ = true;
  InitHealth_ = Health;
}

float DamageableObject::GetClampedDamage(float damage) const {
  // A NaN hit would poison the health for good; it counts as no damage.
  if (std::isnan(damage) || damage < 0) return 0;
  // With MaxDamage at 30, a hit of 50 costs 30 and a hit of 20 costs 20.
  return damage > MaxDamage ? MaxDamage : damage;
}

void DamageableObject::SetDamage(float damage) {
  const float d = GetClampedDamage(damage);
  if (Health <= 0) return;
  Health -= d;
  // Listeners already read the lowered health here, whereas in Kill they still see the old value.
  OnSetDamageAction.Invoke(d);
  if (Health <= 0) {
    OnDeathAction.Invoke();
    DoDeath();
  }
}

void DamageableObject::Kill() {
  if (IsDead()) return;
  OnSetDamageAction.Invoke(Health);
  Health = 0;
  OnDeathAction.Invoke();
  DoDeath();
}

plat::MeshFilter* DamageableObject::MeshComponent() {
  if (!meshComponent_) meshComponent_ = plat::Ref<plat::MeshFilter>(GetComponent<plat::MeshFilter>());
  return meshComponent_.get();
}

plat::Vec3 DamageableObject::LocalCenterPoint() {
  plat::MeshFilter* filter = MeshComponent();
  if (!filter) return plat::Vec3(0);
  if (!centerComputed_) {
    // A missing filter returns before this flag is set, so a later call tries again.
    centerComputed_ = true;
    // The authored mesh: a dented instance must not move the part's centre.
    const plat::MeshPtr& mesh = filter->sharedMesh();
    if (mesh && !mesh->vertices().empty()) {
      plat::Vec3 sum(0);
      for (const plat::Vec3& v : mesh->vertices()) sum += v;
      localCenter_ = sum / float(mesh->vertices().size());
    }
  }
  return localCenter_;
}

void DamageableObject::Fields(plat::FieldVisitor& f) {
  f("Health", Health);
  f("MaxDamage", MaxDamage);
}
