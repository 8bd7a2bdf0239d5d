/*
 * Turns trigger contacts into calls on handlers registered by name, so nothing here links to the
 * code that answers them. The tag of the entering object picks the operation; an object with
 * neither tag is ignored.
 */
#include "flow/pieces/level_complete_check.h"

#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

PLAT_REGISTER_COMPONENT(LevelCompleteCheck);

namespace {
void CallManager(const char* operation, plat::GameObject* caller, const std::string& who) {
  // An unregistered operation ends in a warning that names the component, not in a call.
  if (!plat::HandlerRegistry::Has(operation)) {
    plat::Log::Warning(who, std::string("No handler \"") + operation + "\" is registered");
    return;
  }
  static const std::vector<nlohmann::json> kNoArgs;
  plat::HandlerRegistry::Call(operation, kNoArgs, caller);
}
}  // namespace

void LevelCompleteCheck::OnTriggerEnter(plat::Collider& other) {
  if (plat::GameObject* object = other.gameObject()) OnEntered(*object);
}

void LevelCompleteCheck::OnEntered(plat::GameObject& other) {
  if (other.CompareTag("LevelCompleteBox")) {
    CallManager(kGameComplete, gameObject(), name());
  } else if (other.CompareTag("Coin")) {
    // The coin is the caller so that the handler knows which one was hit; for the finish it is the
    // car's own object.
    CallManager(kHitCoin, &other, name());
  }
}
