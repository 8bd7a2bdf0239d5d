#include "flow/pieces/follow_disable_box.h"

#include "flow/pieces/level_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/renderer.h"

PLAT_REGISTER_COMPONENT(FollowDisableBox);

void FollowDisableBox::Awake() {
  if (auto* renderer = GetComponent<plat::Renderer>()) renderer->SetEnabled(false);
}

void FollowDisableBox::OnTriggerEnter(plat::Collider& other) {
  if (plat::GameObject* object = other.gameObject()) OnEntered(*object);
}

bool FollowDisableBox::OnEntered(plat::GameObject& other) {
  // Trigger calls reach disabled components too; the collider switch-off below is what makes
  // the box act once, and the flag covers a second entry delivered in the same step.
  if (fired_) return false;
  if (other.layer() != plat::Layers::NameToLayer("Vehicle")) return false;
  fired_ = true;
  if (auto* collider = GetComponent<plat::Collider>()) collider->SetEnabled(false);
  LevelRegistry::I().FollowDisabled.Invoke();
  return true;
}
