/*
 * Registers two marker components that add no behaviour of their own.
 */
#include "flow/pieces/way_point.h"

PLAT_REGISTER_COMPONENT(WayPoint);
PLAT_REGISTER_COMPONENT(FollowCloseGO);
