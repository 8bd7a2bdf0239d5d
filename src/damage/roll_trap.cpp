/*
 * Fires logs from a launcher at a fixed interval and removes each log once it has fallen below the
 * floor height. Both jobs are endless coroutines whose handles are kept, so that they can be
 * stopped when their component goes away.
 */
#include "damage/roll_trap.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources/resources.h"

PLAT_REGISTER_COMPONENT(roll_trap);
PLAT_REGISTER_COMPONENT(Roll);

void roll_trap::Fields(plat::FieldVisitor& f) {
  f("RollTemplate", RollTemplate);
  f("LaunchFrequency", LaunchFrequency);
  f("Force", Force);
}

void roll_trap::OnEnable() { routine_ = StartCoroutine(AddRollIE()); }
void roll_trap::OnDisable() { StopCoroutine(routine_); }
void roll_trap::OnDestroy() { StopCoroutine(routine_); }

plat::Coroutine roll_trap::AddRollIE() {
  while (true) {
    // The wait comes before the launch: with a LaunchFrequency of 2 the first log leaves two
    // seconds after enabling, the next after four.
    co_await plat::WaitForSeconds{LaunchFrequency};
    Launch();
  }
}

plat::GameObject* roll_trap::Launch() {
  plat::TemplatePtr log = RollTemplate.empty() ? nullptr : plat::Resources::Load(RollTemplate);
  if (!log) {
    // The sequence retries at each interval, so the flag keeps a missing template from filling the
    // log.
    if (!warned_) plat::Log::Warning(name(), "roll_trap has no log template \"" + RollTemplate + "\"");
    warned_ = true;
    return nullptr;
  }
  plat::GameObject* roll = plat::Resources::Instantiate(*log, gameObject());
  if (!roll) return nullptr;
  const plat::Vec3 forward = transform().forward();
  roll->transform().SetLocalPosition(plat::Vec3(0));
  roll->transform().SetRotation(transform().rotation());
  // Counted only once a log exists; failed launches have returned above.
  ++launched_;
  // The log rolls back against the launcher's facing: launchers face up the road.
  if (auto* body = roll->GetComponent<plat::Rigidbody>()) body->SetVelocity(-Force * forward);
  return roll;
}

void Roll::Fields(plat::FieldVisitor& f) { f("Body", Body); }

void Roll::Start() { routine_ = StartCoroutine(DestroyIE()); }
void Roll::OnDestroy() { StopCoroutine(routine_); }

plat::Coroutine Roll::DestroyIE() {
  while (true) {
    // World height is checked once a second, so a log may fall well past kFloor before it is
    // removed.
    if (transform().position().y < kFloor) {
      gameObject()->scene()->Destroy(gameObject());
      co_return;
    }
    co_await plat::WaitForSeconds{1};
  }
}
