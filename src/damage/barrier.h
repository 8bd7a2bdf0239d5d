#pragma once
// One barrier of the numbered line across the end road. Its combo number is its place in the
// line plus two ("2x" for the first); knocking it over the first time breaks it into pieces,
// vibrates and pays the combo.
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class BoxCollider;
class Rigidbody;
class TextMesh;
}  // namespace plat

class Barrier_01 : public plat::Component {
  PLAT_COMPONENT(Barrier_01)
 public:
  int ComboNumber = 0;
  plat::Ref<plat::TextMesh> ComboNumberText;
  plat::Ref<plat::GameObject> OrjMesh;
  plat::Ref<plat::GameObject> PartsCont;
  plat::Ref<plat::Rigidbody> Body;
  plat::Ref<plat::BoxCollider> HitBox;

  bool IsHit() const { return isHit; }
  void Start() override;
  void OnTriggerEnter(plat::Collider& other) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  bool isHit = false;
};
