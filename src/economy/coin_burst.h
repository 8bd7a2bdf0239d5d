#pragma once
// The coin burst: icons pop out around a point of the interface, fly to the coin counter, and the
// counter counts up to the new total in one second. Each kind of payout has its own look.
#include <array>

enum class CoinBurstKind { BarrierScatter, OfflineEarningCarUpgrade, OfflineEarning, ExtraCoinRV, LevelEndingV2 };

enum class CoinBurstParent {
  ComboTextTargetParent,     // the parent of ComboTextTarget
  CoinTargetThirdAncestor,   // the third ancestor of Scene_13_CoinTarget_AB_Shop
};

struct CoinBurstStyle {
  const char* source;        // what the dump calls the payout
  float firstWait;           // before the icons pop
  int iconCap;               // icons shown at most; the whole amount is paid anyway
  CoinBurstParent parent;
  int spreadA, spreadB;      // pop offsets drawn from [-a, a) and [-b, b) interface units
  float z;
  float popScale;            // in the interface's icon units (100 = the icon's own size)
  float waitAfterPop;
  float flyDelayMax;         // each icon's delay before it flies, drawn from [0, max]
  float flyTimeMin, flyTimeMax;
  float flyScale;            // 0: the icon shrinks away as it arrives
};

inline constexpr float kPopTime = 0.5f;
inline constexpr float kCountUpTime = 1.0f;
// Icon scales of the table are in hundredths of the icon template's own size.
inline constexpr float kIconScaleUnit = 0.01f;

const CoinBurstStyle& BurstStyle(CoinBurstKind kind);
// Icons shown for an amount: none for 0 or less, at most the style's cap.
int BurstIconCount(const CoinBurstStyle& style, int amount);
