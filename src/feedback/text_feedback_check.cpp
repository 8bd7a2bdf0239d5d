/*
 * Follows the car through an obstacle's entry and exit markers and praises a passage without a
 * collision. Leaving the entry marker clears isCrash_, a collision sets it, and leaving the exit
 * marker asks M_TextFeedback for a word if it is still clear.
 */
#include "feedback/text_feedback_check.h"

#include "feedback/m_text_feedback.h"
#include "flow/ab.h"
#include "flow/m_ab.h"
#include "platform/core/handlers.h"
#include "platform/physics/collider.h"

PLAT_REGISTER_COMPONENT(TextFeedbackCheck);

namespace {
constexpr const char* kObstacleCrossed = "M_Repair.ObstacleCrossed";
}

void TextFeedbackCheck::Start() {
  isRepairRVOpen_ = M_AB::IsFeatureOn(AB::RepairRV);
  isOpen_ = PraiseCleanPasses;
}

void TextFeedbackCheck::OnTriggerExit(plat::Collider& other) {
  plat::GameObject* marker = other.gameObject();
  // Leaving a marker that is already switched off (the car's other colliders leave it as it is
  // switched off) is not a second passage.
  if (!marker || !marker->activeInHierarchy()) return;
  const bool exit = marker->CompareTag(kExitTag);
  // Stands before the isOpen_ test and ignores isCrash_, so a crossing is reported after a crash
  // or with praise off too.
  if (exit && isRepairRVOpen_ && plat::HandlerRegistry::Has(kObstacleCrossed)) {
    plat::HandlerRegistry::Call(kObstacleCrossed, {}, gameObject());
  }
  if (!isOpen_) return;
  if (marker->CompareTag(kEntryTag)) {
    isCrash_ = false;
    marker->SetActive(false);
  } else if (exit) {
    marker->SetActive(false);
    if (!isCrash_) {
      if (M_TextFeedback* feedback = M_TextFeedback::I()) feedback->Create();
    }
  }
}

void TextFeedbackCheck::OnCollisionEnter(const plat::Collision&) {
  if (isOpen_) isCrash_ = true;
}

void TextFeedbackCheck::Fields(plat::FieldVisitor& f) { f("PraiseCleanPasses", PraiseCleanPasses); }
