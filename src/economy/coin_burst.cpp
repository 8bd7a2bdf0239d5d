/*
 * Holds the look of each coin payout as one table row, found by its kind, and limits how many
 * icons a burst shows.
 */
#include "economy/coin_burst.h"

#include <algorithm>

namespace {
using P = CoinBurstParent;
// Rows follow the order of CoinBurstKind, because the enum value is the index; a new kind needs
// its row in the same place.
constexpr std::array<CoinBurstStyle, 5> kStyles = {{
    {"barriers", 0.0f, 80, P::ComboTextTargetParent, 600, 900, 0, 100, 0.5f, 0.5f, 0.5f, 0.5f, 100},
    {"offline_earning", 1.0f, 100, P::ComboTextTargetParent, 600, 600, 0, 200, 0.5f, 0.3f, 0.3f, 0.7f, 100},
    {"offline_earning", 1.0f, 100, P::ComboTextTargetParent, 600, 600, 0, 200, 0.5f, 0.3f, 0.3f, 0.7f, 100},
    {"rewarded_bonus", 0.0f, 100, P::CoinTargetThirdAncestor, 600, 1000, -50, 100, 0.5f, 0.3f, 0.3f, 0.7f, 0},
    {"level_ending", 0.0f, 100, P::ComboTextTargetParent, 600, 1200, 0, 200, 0.75f, 0.3f, 0.3f, 0.7f, 100},
}};
}  // namespace

const CoinBurstStyle& BurstStyle(CoinBurstKind kind) { return kStyles[size_t(kind)]; }

int BurstIconCount(const CoinBurstStyle& style, int amount) { return std::clamp(amount, 0, style.iconCap); }
