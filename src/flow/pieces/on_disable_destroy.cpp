/*
 * Makes disabling final: OnDisable destroys the whole object.
 */
#include "flow/pieces/on_disable_destroy.h"

#include "platform/core/scene.h"

PLAT_REGISTER_COMPONENT(OnDisableDestroy);

void OnDisableDestroy::OnDisable() { gameObject()->scene()->Destroy(gameObject()); }
