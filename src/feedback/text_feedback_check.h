#pragma once
// On the player's car: judges each obstacle of the road between its entry marker (a trigger
// volume tagged "ObstacleHitCheckA") and its exit marker ("ObstacleHitCheckB"). A car that
// leaves the exit without having touched anything since the entry gets a praise word. Every
// obstacle passed is also reported to the repair offer. Markers are switched off once passed,
// so each obstacle is judged once.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class TextFeedbackCheck : public plat::Component {
  PLAT_COMPONENT(TextFeedbackCheck)
 public:
  static constexpr const char* kEntryTag = "ObstacleHitCheckA";
  static constexpr const char* kExitTag = "ObstacleHitCheckB";

  // Whether clean passes are praised at all (template data).
  bool PraiseCleanPasses = true;

  bool isRepairRVOpen() const { return isRepairRVOpen_; }
  bool isOpen() const { return isOpen_; }
  bool isCrash() const { return isCrash_; }

  void Start() override;
  void OnTriggerExit(plat::Collider& other) override;
  void OnCollisionEnter(const plat::Collision& collision) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  bool isRepairRVOpen_ = true;
  bool isOpen_ = true;
  bool isCrash_ = false;
};
