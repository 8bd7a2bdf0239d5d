/*
 * Passes Input's unclaimed finger count straight through; the one flag kept here stops Initialize
 * from logging twice, and FingerCount does not check it.
 */
#include "platform/input/touch_gestures.h"

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace plat {
namespace {
bool g_initialized = false;
}

void TouchGestures::Initialize() {
  if (g_initialized) return;
  g_initialized = true;
  Log::Info("Touch gestures: counting fingers from mouse, touches, space key and script");
}

bool TouchGestures::initialized() { return g_initialized; }

int TouchGestures::FingerCount() { return Input::unclaimedFingerCount(); }

void TouchGestures::ResetForTests() { g_initialized = false; }

}  // namespace plat
