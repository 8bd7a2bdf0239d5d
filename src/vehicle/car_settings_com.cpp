/*
 * Hands the authored point to the body at start; without one, destroys just this component, not
 * the whole object.
 */
#include "vehicle/car_settings_com.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

PLAT_REGISTER_COMPONENT(SetCOMRB);

void SetCOMRB::Start() {
  if (auto* body = GetComponent<plat::Rigidbody>()) {
    body->SetCenterOfMass(ComPos);
    return;
  }
  plat::Log::Error(name(), "SetCOMRB: the object has no physics body");
  plat::Scene::Current()->Destroy(this);
}
