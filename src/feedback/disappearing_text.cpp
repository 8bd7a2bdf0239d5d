/*
 * Fades a text mesh after the chosen trigger event, then destroys the object that carries it. Both
 * handlers go through StartFade, whose flag is never reset, so OnDisappear runs at most once.
 */
#include "feedback/disappearing_text.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/text_mesh.h"

PLAT_REGISTER_COMPONENT(DisappearingText);

void DisappearingText::OnTriggerEnter(plat::Collider&) {
  if (Action == DisappearAction::OnTriggerEnter) StartFade();
}

void DisappearingText::OnTriggerExit(plat::Collider&) {
  if (Action == DisappearAction::OnTriggerExit) StartFade();
}

void DisappearingText::StartFade() {
  if (fading_) return;
  fading_ = true;
  StartCoroutine(OnDisappear());
}

plat::Coroutine DisappearingText::OnDisappear() {
  float timer = DisappearTime;
  while (timer > 0) {
    timer -= plat::Time::deltaTime();
    // With 1.5 of 3 seconds left the alpha is 0.5. The loop runs only for a positive
    // DisappearTime, so the division is sound.
    if (plat::TextMesh* label = Text.get()) label->color.a = std::max(timer, 0.0f) / DisappearTime;
    co_await plat::NextFrame{};
  }
  if (plat::TextMesh* label = Text.get()) {
    if (plat::Scene* scene = label->gameObject()->scene()) scene->Destroy(label->gameObject());
  }
}

void DisappearingText::Fields(plat::FieldVisitor& f) {
  f("Text", Text);
  f("DisappearTime", DisappearTime);
  f("Action", Action);
}
