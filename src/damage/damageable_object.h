#pragma once
// A part of a vehicle that crashes can hurt (a wheel, a pane, a lamp): health, capped damage,
// events for each damage taken and for the death, and a death behaviour of the part's kind.
#include <limits>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

namespace plat {
class MeshFilter;
}

class DamageableObject : public plat::Component {
  PLAT_COMPONENT(DamageableObject)
 public:
  float Health = 100;
  // Upper bound of the damage taken in one application.
  float MaxDamage = std::numeric_limits<float>::infinity();
  // Raised with the damage actually taken.
  plat::Event<float> OnSetDamageAction;
  // Raised once, when health reaches zero.
  plat::Event<> OnDeathAction;

  bool IsInited() const { return IsInited_; }
  // Health as it was at initialisation: the full health.
  float InitHealth() const { return InitHealth_; }
  bool IsDead() const { return Health <= 0; }
  // The component holding the part's render mesh, looked up again whenever it is gone.
  plat::MeshFilter* MeshComponent();
  // Mean of the authored mesh's vertices in the part's own frame, computed once; the origin
  // when the part has no mesh.
  plat::Vec3 LocalCenterPoint();

  // Idempotent: the first call fixes InitHealth.
  virtual void InitDamageObject();
  // damage clamped to [0, MaxDamage].
  float GetClampedDamage(float damage) const;
  virtual void SetDamage(float damage);
  // Takes the remaining health at once; a dead part ignores it.
  void Kill();

  void Awake() override { InitDamageObject(); }
  void Fields(plat::FieldVisitor& f) override;

 protected:
  // What the part does when it dies; nothing in the base.
  virtual void DoDeath() {}

  bool IsInited_ = false;
  float InitHealth_ = 0;

 private:
  plat::Ref<plat::MeshFilter> meshComponent_;
  bool centerComputed_ = false;
  plat::Vec3 localCenter_{0};
};
