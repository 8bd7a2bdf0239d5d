/*
 * Starts a coroutine on each enable that hides the first child, waits, then shows it and scales it
 * up.
 */
#include "flow/pieces/opening_delay_cont.h"

#include "platform/core/fields.h"
#include "platform/tween/transform_tweens.h"

PLAT_REGISTER_COMPONENT(OpeningDelayCont);

void OpeningDelayCont::Fields(plat::FieldVisitor& f) { f("Delay", Delay); }

void OpeningDelayCont::OnEnable() { StartCoroutine(OpenIE()); }

plat::Coroutine OpeningDelayCont::OpenIE() {
  if (transform().childCount() == 0) co_return;
  // Held as a Ref because the child may be destroyed during the wait; the check afterwards then
  // ends the routine.
  plat::Ref<plat::GameObject> child(transform().GetChild(0)->gameObject());
  child->SetActive(false);
  // Even without a delay the child stays hidden for one frame.
  if (Delay > 0) {
    co_await plat::WaitForSeconds{Delay};
  } else {
    co_await plat::NextFrame{};
  }
  if (!child) co_return;
  child->SetActive(true);
  // The tween grows from this zero to 1, so a child authored at another scale also ends at 1.
  child->transform().SetLocalScale(plat::Vec3(0));
  plat::DoScale(child->transform(), 1.0f, 0.5f).SetEase(plat::Ease::OutSine);
}
