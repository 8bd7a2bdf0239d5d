#pragma once
// The two result flags raised behind a car that has rolled to a stop after the finish. The frame
// is put at the finish box, slides out along the road to the car's distance, and then the flags
// unfold. Level teardown hides the frame again.
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

class M_Flags : public plat::Component, public ManagerSlot<M_Flags> {
  PLAT_COMPONENT(M_Flags)
 public:
  static constexpr float kSlideSeconds = 0.75f;
  static constexpr float kUnfoldSeconds = 0.5f;

  // The frame with both flags; hidden while no result is shown.
  plat::Ref<plat::GameObject> Flags;
  // Folded in the scene (turned and shrunk) until they unfold.
  plat::Ref<plat::GameObject> FlagA;
  plat::Ref<plat::GameObject> FlagB;
  // The chequered line the alternative opening hides instead of the finish box's look.
  plat::Ref<plat::GameObject> Checker;

  void Open();
  void Open_LevelEndingV3();
  void Close();
  plat::Coroutine OpenIE();
  plat::Coroutine OpenLevelEndingV3IE();

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine OpenAt(bool hideChecker);
  void Unfold(plat::GameObject* flag);
  // The folded pose the scene gives each flag, put back before every opening.
  struct Pose {
    plat::Quat rotation{1, 0, 0, 0};
    plat::Vec3 scale{1};
  };
  Pose foldedA_, foldedB_;
};
