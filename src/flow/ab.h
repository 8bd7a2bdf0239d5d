#pragma once
// The experiment variants. A player is assigned one of them once; the names are used as text
// (the advertising service's cohort names and the debug list).
#include <array>
#include <string_view>

enum class AB : int {
  Control = 0,
  LevelEnding_Ramp = 1,
  BonusLevel = 2,
  General = 3,
  Ad = 4,
  FallowClose = 5,
  DynamicDifficulty = 6,
  FastUnlock = 7,
  AdV2 = 8,
  GeneralV2 = 9,
  LevelEnding_RampV2 = 10,
  RepairRV = 11,
  UIWheel = 12,
  CarSettingsChanged = 13,
  OldCotrol = 14,
  Control5 = 15,
  Shop = 16,
  CarUpgrade = 17,
  LevelEndingV3 = 18,
  ChildCount = 19,  // the number of variants; never assigned
};

constexpr int kABCount = static_cast<int>(AB::ChildCount);

// The names of the variants 0 .. 18 in order.
const std::array<std::string_view, kABCount>& ABNames();
// The variant's name; "ChildCount" for the count and "" for values out of range.
std::string_view ABName(AB ab);
