/*
 * Numbers a barrier from its position among its parent's children, then reacts to the first
 * trigger entry. The whole mesh is swapped for the pieces, the box and body are destroyed, and the
 * coin manager is given the number set in Start. The isHit flag keeps later entries from paying
 * again.
 */
#include "damage/barrier.h"

#include <string>

#include "damage/damage_calls.h"
#include "economy/m_coin.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh.h"

PLAT_REGISTER_COMPONENT(Barrier_01);

void Barrier_01::Fields(plat::FieldVisitor& f) {
  f("ComboNumber", ComboNumber);
  f("ComboNumberText", ComboNumberText);
  f("OrjMesh", OrjMesh);
  f("PartsCont", PartsCont);
  f("Body", Body);
  f("HitBox", HitBox);
}

void Barrier_01::Start() {
  plat::GameObject* self = gameObject();
  plat::GameObject* line = self->parent();
  int index = 0;
  // Without a parent the index stays 0 and the barrier is 2x; the third child has index 2 and
  // becomes 4x.
  if (line) {
    const auto& siblings = line->children();
    index = int(std::find(siblings.begin(), siblings.end(), self) - siblings.begin());
  }
  // Replaces whatever number was loaded through Fields.
  ComboNumber = index + 2;
  if (plat::TextMesh* text = ComboNumberText.get()) text->SetText(std::to_string(ComboNumber) + "x");
  // Barriers of one line store the same parent, so the order of their Starts does not matter.
  if (M_Coin* coin = M_Coin::I()) coin->BarrierCont = plat::Ref<plat::GameObject>(line);
  if (!OrjMesh || !PartsCont) plat::Log::Warning(name(), "Barrier_01 without its OrjMesh or PartsCont child");
}

void Barrier_01::OnTriggerEnter(plat::Collider& other) {
  if (isHit) return;
  isHit = true;
  if (plat::GameObject* whole = OrjMesh.get()) whole->SetActive(false);
  if (plat::GameObject* parts = PartsCont.get()) parts->SetActive(true);
  plat::Scene* scene = gameObject()->scene();
  // Off at once (the car may reach the box in the next step), gone at the end of the frame.
  if (plat::BoxCollider* box = HitBox.get()) {
    box->SetEnabled(false);
    scene->Destroy(box);
  }
  if (plat::Rigidbody* body = Body.get()) scene->Destroy(body);
  damage_calls::ImpactFeedbackHeavy();
  if (plat::TextMesh* text = ComboNumberText.get()) text->gameObject()->SetActive(false);
  if (M_Coin* coin = M_Coin::I()) coin->HitComboBarrier(ComboNumber);
}
