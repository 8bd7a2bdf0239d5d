/*
 * Registers the Coin component with the engine; it has no code of its own.
 */
#include "economy/coin.h"

PLAT_REGISTER_COMPONENT(Coin);
