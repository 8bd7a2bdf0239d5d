/*
 * Brings in groups of stand-by cars around the player's car. The named handler calls Open on the
 * instance registered in Awake and does nothing without one.
 */
#include "ending/fake_cars_level_ending_v3.h"

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/handlers.h"
#include "platform/tween/transform_tweens.h"

PLAT_REGISTER_COMPONENT(FakeCarsLevelEndingV3);

namespace {
const bool kBound = [] {
  plat::HandlerRegistry::Register("FakeCarsLevelEndingV3.Open", [](const plat::HandlerCall&) {
    if (FakeCarsLevelEndingV3* cars = FakeCarsLevelEndingV3::I.get()) cars->Open();
  });
  return true;
}();
}  // namespace

void FakeCarsLevelEndingV3::Open() {
  M_Level* level = M_Level::I();
  if (plat::GameObject* car = level ? level->CurrentCar.get() : nullptr) {
    const plat::Vec3 p = car->transform().position();
    // Height is pinned to 0, so a car in the air does not lift the groups.
    transform().SetPosition({p.x, 0, p.z});
  }
  for (plat::GameObject* group : {RightCont.get(), LeftCont.get(), RoadCont.get()}) {
    if (group) group->SetActive(true);
  }
  for (plat::GameObject* side : {RightCont.get(), LeftCont.get()}) {
    // Each side slides from its current local offset to the root's origin, so the scene's offsets
    // decide the way in.
    if (side) plat::DoLocalMove(side->transform(), plat::Vec3(0), kSlideSeconds).SetEase(plat::Ease::OutSine);
  }
}

void FakeCarsLevelEndingV3::Fields(plat::FieldVisitor& f) {
  f("RightCont", RightCont);
  f("LeftCont", LeftCont);
  f("RoadCont", RoadCont);
}
