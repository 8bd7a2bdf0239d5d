// What scripts and state dumps see of the feedback: the `audio` section (the output device, the
// master volume, the listener and every source that plays now: its clip, volume, pitch and the
// gain the device was given) and the `praise` condition (a praise word has been shown).
#include "feedback/m_text_feedback.h"
#include "platform/audio/audio_system.h"
#include "platform/services/automation.h"

namespace {
const bool kRegistered = [] {
  plat::Automation::SetDumpSection("audio", [] { return plat::AudioSystem::DumpState(); });
  plat::Automation::SetCondition("praise", [](std::string_view) {
    M_TextFeedback* feedback = M_TextFeedback::I();
    return feedback && feedback->praisesShown() > 0;
  });
  return true;
}();
}  // namespace
