/*
 * Registers the component; its behaviour is all in the header.
 */
#include "vehicle/object_ground_entity.h"

PLAT_REGISTER_COMPONENT(ObjectGroundEntity);
