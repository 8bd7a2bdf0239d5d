/*
 * Runs the spectators, their group and a figure that turns into a ragdoll. A Character finds its
 * parts once, then watches its own hit box and animator each frame; either one being switched off
 * hands the limbs to physics for good. The group starts the idle and win animations with random
 * draws from its own state, which Awake seeds. womanThrow swaps two objects once, when its parent
 * is a level.
 */
#include "damage/spectators.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "flow/handler_binding.h"
#include "flow/pieces/level.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

PLAT_REGISTER_COMPONENT(Character);
PLAT_REGISTER_COMPONENT(Characters);
PLAT_REGISTER_COMPONENT(womanThrow);

plat::Ref<Characters> Characters::II;

namespace {
// The crowd's own draws, seeded from the game's seed: idling and cheering leave the shared
// random source (which level, car and wheel picks read) untouched.
float CrowdDraw(uint32_t& state) {
  // These shifts would keep a state of zero at zero for ever, which is why Awake sets the lowest
  // bit of the seed.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and stays below 1.
  return float(state >> 8) / float(1u << 24);  // [0, 1)
}

const bool kBound = [] {
  BindManagerOperation<Characters>("WinAnimation", &Characters::WinAnimation);
  return true;
}();
}  // namespace

// ---- one spectator -------------------------------------------------------------------------------

void Character::Awake() { FindParts(); }

plat::Animator* Character::animator() {
  FindParts();
  return animator_.get();
}

void Character::FindParts() {
  // Both Awake and animator() come here; without the guard the second call would add each limb to
  // limbs_ again.
  if (found_) return;
  found_ = true;
  hitBox_ = plat::Ref<plat::BoxCollider>(GetComponent<plat::BoxCollider>());
  animator_ = plat::Ref<plat::Animator>(GetComponentInChildren<plat::Animator>(true));
  std::vector<plat::Rigidbody*> bodies;
  gameObject()->GetComponentsInChildren(bodies, true);
  for (plat::Rigidbody* b : bodies) limbs_.emplace_back(b);
  if (!animator_) plat::Log::Warning(name(), "Character without an animator stands still");
}

void Character::Hit() {
  if (plat::BoxCollider* box = hitBox_.get()) box->SetEnabled(false);
  if (plat::Animator* a = animator_.get()) a->SetEnabled(false);
}

void Character::Update() {
  // Whoever knocked the spectator over switched its animator off: from then physics moves it.
  if (released_) return;
  plat::Animator* a = animator_.get();
  plat::BoxCollider* box = hitBox_.get();
  // One switched-off part is enough, whoever switched it off. A part that was not found does not
  // count as off, so a spectator without an animator still stands until its box is disabled.
  if ((a && !a->enabled()) || (box && !box->enabled())) ReleaseLimbs();
}

void Character::ReleaseLimbs() {
  released_ = true;
  for (const auto& ref : limbs_) {
    if (plat::Rigidbody* b = ref.get()) {
      // The limbs were held as kinematic bodies; they are woken as well so that they start to fall
      // at once.
      b->SetKinematic(false);
      b->WakeUp();
    }
  }
}

// ---- the group --------------------------------------------------------------------------------------

void Characters::Fields(plat::FieldVisitor& f) { f("CharacterArray", CharacterArray); }

void Characters::Awake() {
  II = plat::Ref<Characters>(this);
  crowdState_ = uint32_t(plat::Random::seed() * 2654435761u) | 1u;
}

void Characters::OnEnable() {
  for (const auto& ref : CharacterArray) {
    Character* c = ref.get();
    plat::Animator* a = c ? c->animator() : nullptr;
    // Each spectator gets its own draw as the start position, which keeps the group from moving in
    // step.
    if (a) a->Play("Idle", 0, CrowdDraw(crowdState_));
  }
}

void Characters::WinAnimation() {
  for (const auto& ref : CharacterArray) {
    Character* c = ref.get();
    plat::Animator* a = c ? c->animator() : nullptr;
    if (!a) continue;
    // A draw of 0.5 gives cheer 3 and one of 0.99 gives 5; the min keeps the number within Win_0
    // to Win_5.
    const int cheer = std::min(int(CrowdDraw(crowdState_) * 6), 5);
    a->Play("Win_" + std::to_string(cheer), 0, CrowdDraw(crowdState_));
  }
}

// ---- thrown figure -------------------------------------------------------------------------------------

void womanThrow::Fields(plat::FieldVisitor& f) {
  f("animation", animation);
  f("ragdoll", ragdoll);
}

void womanThrow::LateUpdate() {
  if (check) return;
  plat::GameObject* parent = gameObject()->parent();
  // Only the direct parent counts. Until it carries a Level the test is repeated each frame, and
  // check stays false so that the swap can still happen.
  if (!parent || !parent->GetComponent<Level>()) return;
  check = true;
  if (plat::GameObject* a = animation.get()) a->SetActive(false);
  if (plat::GameObject* r = ragdoll.get()) r->SetActive(true);
}
