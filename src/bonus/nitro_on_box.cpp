/*
 * Starts the nitro when a collider belonging to the current car enters the trigger.
 */
#include "bonus/nitro_on_box.h"

#include "bonus/m_nitro.h"
#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

PLAT_REGISTER_COMPONENT(NitroOnBox);

void NitroOnBox::OnTriggerEnter(plat::Collider& other) {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  // The collider may sit on a child of the car, so the body is looked up through its parents.
  auto* body = other.gameObject() ? other.gameObject()->GetComponentInParent<plat::Rigidbody>() : nullptr;
  if (!car || !body || body->gameObject() != car) return;
  if (M_Nitro* nitro = M_Nitro::I()) nitro->NitroOn();
}
