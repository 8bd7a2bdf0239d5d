/*
 * Scene components for the bonus level that switch objects on and off in their enable callbacks or
 * destroy one on waking, treating unset references and childless objects as nothing to do.
 */
#include "bonus/bonus_level_pieces.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

PLAT_REGISTER_COMPONENT(BonusLevelChecker);
PLAT_REGISTER_COMPONENT(BonusLevelLevelInfo);
PLAT_REGISTER_COMPONENT(BonusLevelRoad);

void BonusLevelChecker::OnEnable() {
  if (plat::GameObject* b = BonusLevelButton.get()) b->SetActive(false);
  if (plat::GameObject* c = ContinueButton.get()) c->SetActive(true);
}

void BonusLevelChecker::Fields(plat::FieldVisitor& f) {
  f("ContinueButton", ContinueButton);
  f("BonusLevelButton", BonusLevelButton);
}

// The first child gives way to LevelInfoText, and OnDisable swaps them back; BonusLevelController
// drives both by toggling this component.
void BonusLevelLevelInfo::OnEnable() {
  if (plat::GameObject* info = LevelInfoText.get()) info->SetActive(true);
  const auto& children = gameObject()->children();
  if (!children.empty()) children[0]->SetActive(false);
}

void BonusLevelLevelInfo::OnDisable() {
  if (plat::GameObject* info = LevelInfoText.get()) info->SetActive(false);
  const auto& children = gameObject()->children();
  if (!children.empty()) children[0]->SetActive(true);
}

void BonusLevelLevelInfo::Fields(plat::FieldVisitor& f) {
  f("LevelInfoText", LevelInfoText);
  f("Leveltexts", Leveltexts);
  f("ActiveImages", ActiveImages);
}

void BonusLevelRoad::Awake() {
  // With the flag set the road keeps its camera target; otherwise the object is destroyed through
  // its own scene.
  if (WithCameraTarget) return;
  if (plat::GameObject* target = CameraTarget.get()) target->scene()->Destroy(target);
}

void BonusLevelRoad::Fields(plat::FieldVisitor& f) {
  f("WithCameraTarget", WithCameraTarget);
  f("CameraTarget", CameraTarget);
}
