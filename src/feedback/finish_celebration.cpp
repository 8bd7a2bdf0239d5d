/*
 * Answers the first collider carrying a LevelCompleteCheck with particle bursts and a camera
 * shake; celebrated_ shuts out later ones.
 */
#include "feedback/finish_celebration.h"

#include <functional>

#include "cameras/camera_shake.h"
#include "flow/pieces/level_complete_check.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

PLAT_REGISTER_COMPONENT(FinishCelebration);

namespace {
// Walks the whole tree below o, depth first. A particle system on o itself is not burst, only
// those on its descendants.
void BurstAll(plat::GameObject& o, int count) {
  for (plat::GameObject* child : o.children()) {
    if (auto* p = child->GetComponent<plat::ParticleSystem>()) p->Emit(count);
    BurstAll(*child, count);
  }
}
}  // namespace

void FinishCelebration::OnTriggerEnter(plat::Collider& other) {
  if (celebrated_ || !other.gameObject()->GetComponent<LevelCompleteCheck>()) return;
  celebrated_ = true;
  BurstAll(*gameObject(), ConfettiPerCannon);
  // The shake is optional: without a main camera the confetti still flies.
  if (plat::Camera* camera = plat::Camera::main())
    CameraShake::Of(*camera->gameObject()).ShakePosition(ShakeDuration, plat::Vec3(ShakeStrength), 14, 90);
}

void FinishCelebration::Fields(plat::FieldVisitor& f) {
  f("ConfettiPerCannon", ConfettiPerCannon);
  f("ShakeDuration", ShakeDuration);
  f("ShakeStrength", ShakeStrength);
}
