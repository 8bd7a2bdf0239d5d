// What scripts and state dumps hear: the output device, the master volume, the listener and every
// source that plays now (its clip, volume, pitch and the gain the device was given).
#include "platform/audio/audio_system.h"
#include "platform/services/automation.h"

namespace {
const bool kRegistered = [] {
  plat::Automation::SetDumpSection("audio", [] { return plat::AudioSystem::DumpState(); });
  return true;
}();
}  // namespace
