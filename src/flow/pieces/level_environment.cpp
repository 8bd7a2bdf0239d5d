/*
 * Destroys the object it sits on as soon as it awakes.
 */
#include "flow/pieces/level_environment.h"

#include "platform/core/scene.h"

PLAT_REGISTER_COMPONENT(LevelEnvironment);

void LevelEnvironment::Awake() { gameObject()->scene()->Destroy(gameObject()); }
