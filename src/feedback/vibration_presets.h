#pragma once
// The game's vibrations by meaning: a short pop and vibrations of 20, 30 and 50 milliseconds.
// Each one reads the vibration switch ("HAPTIC", default 1) at the moment of the call and does
// nothing while it is off, so any part of the game may call them without checking first.
#include <cstdint>

namespace VibrationPresets {

inline constexpr const char* kHapticKey = "HAPTIC";

// Whether vibration is on now (the stored switch equals 1).
bool IsOn();

void Pop();
void Vibrate20ms();  // the heavy impact
void Vibrate30ms();
void Vibrate50ms();  // the error notice

}  // namespace VibrationPresets
