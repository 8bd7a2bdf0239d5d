#include "damage/animated_traps.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

PLAT_REGISTER_COMPONENT(PressCont);
PLAT_REGISTER_COMPONENT(PressDikCont);
PLAT_REGISTER_COMPONENT(press_multiple_00);
PLAT_REGISTER_COMPONENT(DikSilindirCont);

std::vector<plat::Animator*> ChildAnimators(plat::GameObject& trap) {
  // Read the objects' own flags: while the trap is being switched on, its children's
  // in-hierarchy state may not have caught up yet.
  std::vector<plat::Animator*> all;
  trap.GetComponentsInChildren(all, true);
  std::erase_if(all, [&](plat::Animator* a) {
    if (a->gameObject() == &trap) return true;
    for (plat::GameObject* o = a->gameObject(); o && o != &trap; o = o->parent()) {
      if (!o->activeSelf()) return true;
    }
    return false;
  });
  return all;
}

void PressCont::OnEnable() {
  const auto animators = ChildAnimators(*gameObject());
  for (size_t i = 0; i < animators.size(); ++i) animators[i]->Play("Press", 0, Phase(int(i), K));
}

void PressDikCont::OnEnable() {
  const auto animators = ChildAnimators(*gameObject());
  for (size_t i = 0; i < animators.size(); ++i) {
    animators[i]->Play("press_dik", 0, Phase(int(i)));
    animators[i]->speed = 0.5f;
  }
}

void press_multiple_00::OnEnable() {
  const auto animators = ChildAnimators(*gameObject());
  for (size_t i = 0; i < animators.size(); ++i) {
    animators[i]->Play("press_dik_00", 0, Phase(int(i), frameCount));
    animators[i]->speed = AnimationSpeed;
  }
}

void press_multiple_00::Fields(plat::FieldVisitor& f) {
  f("AnimationSpeed", AnimationSpeed);
  f("frameCount", frameCount);
}

void DikSilindirCont::OnEnable() {
  const auto animators = ChildAnimators(*gameObject());
  for (size_t i = 0; i < animators.size(); ++i) {
    plat::Animator* a = animators[i];
    // Only a cylinder rolling this clip is put on its phase (one not yet woken will start on its
    // default clip, so it counts when that is the clip).
    const plat::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    const bool rolling = info.IsName(AnimationName) || (info.name.empty() && a->HasState(AnimationName));
    if (rolling) a->Play(AnimationName, 0, Phase(int(i), K, isLeftRight));
    a->speed = Speed;
  }
}

void DikSilindirCont::Fields(plat::FieldVisitor& f) {
  f("isLeftRight", isLeftRight);
  f("K", K);
  f("Speed", Speed);
  f("AnimationName", AnimationName);
}
