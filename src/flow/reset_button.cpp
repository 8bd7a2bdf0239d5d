/*
 * Binds a named operation that erases the stored record and then loads scene 0.
 */
#include "flow/reset_button.h"

#include "flow/player_record.h"
#include "platform/core/handlers.h"
#include "platform/resources/scene_manager.h"

PLAT_REGISTER_COMPONENT(ResetButton);

namespace {
// The constant exists for its initialiser, which registers the handler during static
// initialisation.
const bool kBound = [] {
  plat::HandlerRegistry::Register("ResetButton.ResetScene", [](const plat::HandlerCall&) { ResetButton::ResetScene(); });
  return true;
}();
}  // namespace

void ResetButton::ResetScene() {
  record::Wipe();
  plat::SceneManager::LoadScene(0);
}
