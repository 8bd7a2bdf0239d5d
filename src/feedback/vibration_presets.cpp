/*
 * Routes the vibrations through one check of the stored switch; a key never stored counts as on,
 * and a value other than 1 as off.
 */
#include "feedback/vibration_presets.h"

#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"

namespace VibrationPresets {
namespace {
void VibrateIfOn(int64_t ms) {
  if (IsOn()) plat::Haptics::Instance().Vibrate(ms);
}
}  // namespace

bool IsOn() { return plat::PrefStore::Instance().GetInt(kHapticKey, 1) == 1; }

void Pop() {
  if (IsOn()) plat::Haptics::Instance().Pop();
}
void Vibrate20ms() { VibrateIfOn(20); }
void Vibrate30ms() { VibrateIfOn(30); }
void Vibrate50ms() { VibrateIfOn(50); }

}  // namespace VibrationPresets
