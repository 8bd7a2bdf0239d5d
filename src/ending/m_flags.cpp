/*
 * Plays the flag ceremony at the finish. Awake stores the folded poses, and both openings run
 * OpenAt, which refolds the flags, slides the frame from the finish box and unfolds them after the
 * slide. Close only hides the frame; the refolding is left to the next opening.
 */
#include "ending/m_flags.h"

#include "feedback/vibration_presets.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "flow/pieces/level_complete_box.h"
#include "platform/core/game_object.h"
#include "platform/math/rotation.h"
#include "platform/tween/transform_tweens.h"

PLAT_REGISTER_COMPONENT(M_Flags);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Flags>("Open", &M_Flags::Open);
  BindManagerOperation<M_Flags>("Open_LevelEndingV3", &M_Flags::Open_LevelEndingV3);
  BindManagerOperation<M_Flags>("Close", &M_Flags::Close);
  return true;
}();
}  // namespace

void M_Flags::Awake() {
  II = this;
  // The poses must be read here, before an opening has turned or scaled the flags, since OpenAt
  // restores whatever was stored.
  if (plat::GameObject* a = FlagA.get()) foldedA_ = {a->transform().localRotation(), a->transform().localScale()};
  if (plat::GameObject* b = FlagB.get()) foldedB_ = {b->transform().localRotation(), b->transform().localScale()};
  Close();
}

void M_Flags::Open() { StartCoroutine(OpenIE()); }
void M_Flags::Open_LevelEndingV3() { StartCoroutine(OpenLevelEndingV3IE()); }

void M_Flags::Close() {
  if (plat::GameObject* flags = Flags.get()) flags->SetActive(false);
}

plat::Coroutine M_Flags::OpenIE() { return OpenAt(false); }
plat::Coroutine M_Flags::OpenLevelEndingV3IE() { return OpenAt(true); }

plat::Coroutine M_Flags::OpenAt(bool hideChecker) {
  M_Level* level = M_Level::I();
  LevelCompleteBox* box = level ? level->CurrentLevelCompleteBox() : nullptr;
  plat::GameObject* flags = Flags.get();
  if (!box || !flags) co_return;
  plat::GameObject* boxObject = box->gameObject();
  if (hideChecker) {
    if (plat::GameObject* checker = Checker.get()) checker->SetActive(false);
  } else if (!boxObject->children().empty()) {
    // The look to hide is taken to be the box's first child, so the order of its children matters.
    boxObject->children()[0]->SetActive(false);
  }
  // Fold both flags again: a second result in the same scene starts from the same pose.
  if (plat::GameObject* a = FlagA.get()) {
    a->SetActive(false);
    a->transform().SetLocalRotation(foldedA_.rotation);
    a->transform().SetLocalScale(foldedA_.scale);
  }
  if (plat::GameObject* b = FlagB.get()) {
    b->SetActive(false);
    b->transform().SetLocalRotation(foldedB_.rotation);
    b->transform().SetLocalScale(foldedB_.scale);
  }
  flags->SetActive(true);
  const plat::Vec3 boxPosition = boxObject->transform().position();
  flags->transform().SetPosition(boxPosition);
  flags->transform().SetRotation(plat::math::LookRotation(boxObject->transform().forward()));
  // The distance is taken once: a car still creeping afterwards does not move the frame.
  plat::GameObject* car = level->CurrentCar.get();
  const float d = car ? glm::distance(car->transform().position(), boxPosition) : 0.0f;
  // The frame moves against its own forward direction: with the car 30 units from the box it ends
  // 30 units behind it. The distance is a straight line, so sideways drift and height count too.
  const plat::Vec3 end = boxPosition - d * flags->transform().forward();
  plat::DoMove(flags->transform(), end, kSlideSeconds).SetEase(plat::Ease::OutSine);
  // Matches the length of the slide. The box and the level are not touched after this wait, and
  // the flags are fetched afresh from their references.
  co_await plat::WaitForSeconds(kSlideSeconds);
  Unfold(FlagA.get());
  Unfold(FlagB.get());
  VibrationPresets::Vibrate20ms();
}

void M_Flags::Unfold(plat::GameObject* flag) {
  if (!flag) return;
  flag->SetActive(true);
  // Unfolding means reaching zero local rotation and scale 1, whatever the folded pose was.
  plat::DoLocalRotate(flag->transform(), plat::Vec3(0), kUnfoldSeconds, plat::RotateMode::Shortest)
      .SetEase(plat::Ease::OutExpo);
  plat::DoScale(flag->transform(), 1.0f, kUnfoldSeconds).SetEase(plat::Ease::OutExpo);
}

void M_Flags::Fields(plat::FieldVisitor& f) {
  f("Flags", Flags);
  f("FlagA", FlagA);
  f("FlagB", FlagB);
  f("Checker", Checker);
}
