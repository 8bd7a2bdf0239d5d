#pragma once
// Marks a coin laid on the road (tagged "Coin", with a sphere trigger): the car's check volume
// picks it up through M_Coin.HitCoin.
#include "platform/core/component.h"

class Coin : public plat::Component {
  PLAT_COMPONENT(Coin)
};
