/*
 * Places the best-distance sign along the end road, measured from the level's finish box, and
 * blinks its lamps after an animated move. Start collects the lamps and places the sign at once; a
 * later Refresh(true) slides it to the new best and starts the blink. Lamp materials come from the
 * wheel of fortune, and the lamp list and update counter are shared with the blink's callbacks.
 */
#include "ending/end_road_best_distance.h"

#include "ending/best_distance.h"
#include "ending/lamp_row.h"
#include "ending/m_wheel_of_fortune.h"
#include "flow/m_level.h"
#include "flow/pieces/level_complete_box.h"
#include "flow/pieces/level_registry.h"
#include "platform/core/game_object.h"
#include "platform/math/rotation.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/transform_tweens.h"

PLAT_REGISTER_COMPONENT(EndRoadBestDistance);

namespace {
// The result points into the wheel's own lists, so it is fetched anew for each use and not kept.
// Without a wheel both pointers are null.
lamps::Materials LampMaterials() {
  M_WheelOfFortune* wheel = M_WheelOfFortune::I();
  if (!wheel) return {};
  return {&wheel->LampMaterials, &wheel->LampActiveMaterials};
}
}  // namespace

void EndRoadBestDistance::Awake() {
  LevelRegistry::I().EndRoadBestDistance = plat::Ref<plat::Component>(this);
}

void EndRoadBestDistance::Start() {
  CollectLamps();
  Refresh(false);
}

void EndRoadBestDistance::OnDestroy() { blink_.Kill(); }

void EndRoadBestDistance::CollectLamps() {
  lamps_.clear();
  plat::GameObject* cont = LampCont.get();
  if (!cont) return;
  // A child without a renderer still takes a slot, so a lamp's index stays equal to its child
  // index, which the blink pattern and the material lists go by.
  for (plat::GameObject* lamp : cont->children()) lamps_.push_back(lamp->GetComponent<plat::Renderer>());
}

// The label is updated even when there is no finish box; only the placing is skipped then.
void EndRoadBestDistance::Refresh(bool isAnimated) {
  const int best = best_distance::Checked();
  if (plat::TextMesh* text = BestDistanceText.get()) text->SetText(best_distance::MarkerLabel(best));
  M_Level* level = M_Level::I();
  LevelCompleteBox* box = level ? level->CurrentLevelCompleteBox() : nullptr;
  if (!box) return;
  plat::Transform& self = transform();
  const plat::Transform& finish = box->transform();
  // The rotation must be set first, because the target below is built from the sign's own right
  // and forward axes.
  self.SetRotation(plat::math::LookRotation(finish.forward()));
  // One unit of best distance is one unit of road: a best of 12 puts the sign 12 + kAheadOffset
  // units against its forward axis and kSideOffset along its right axis.
  const plat::Vec3 target =
      finish.position() + kSideOffset * self.right() - (float(best) + kAheadOffset) * self.forward();
  if (!isAnimated) {
    self.SetPosition(target);
    return;
  }
  plat::DoMove(self, target, kMoveSeconds).SetEase(plat::Ease::OutSine);
  StartBlink();
}

void EndRoadBestDistance::StartBlink() {
  // An earlier blink is stopped before the counter restarts; otherwise two tweens would advance
  // the same counter and the pattern would run too fast.
  blink_.Kill();
  blinkUpdates_ = 0;
  // The callbacks run over later frames, so they hold a reference they can test and not a bare
  // pointer.
  plat::Ref<EndRoadBestDistance> self(this);
  // The tweened number itself means nothing: the blink counts the tween's updates.
  blink_ = plat::Tweens()
               .To([] { return 0.0f; }, [](float) {}, 150.0f, kBlinkSeconds)
               .SetDelay(kMoveSeconds)
               .SetEase(plat::Ease::Linear)
               .SetTarget(*gameObject())
               .OnUpdate([self] {
                 if (!self) return;
                 // The count is taken before it is raised, so the first update draws step 0.
                 const int c = self->blinkUpdates_++;
                 lamps::Apply(self->lamps_, LampMaterials(), [c](int j) { return lamps::LitInBlink(c, j); },
                              self->name());
               })
               .OnComplete([self] {
                 // The blink can end on any step of the pattern, so all lamps are switched off at
                 // the end.
                 if (self) lamps::SetAll(self->lamps_, LampMaterials(), false, self->name());
               });
}

std::vector<bool> EndRoadBestDistance::LitLamps() const {
  std::vector<bool> lit;
  const lamps::Materials m = LampMaterials();
  for (int j = 0; j < int(lamps_.size()); ++j) {
    plat::Renderer* r = lamps_[j];
    // A lamp counts as lit when it carries the very material listed for its index. A missing
    // renderer, a missing list or an index past the list's end counts as unlit.
    lit.push_back(r && m.lit && j < int(m.lit->size()) && r->sharedMaterial() == (*m.lit)[j]);
  }
  return lit;
}

void EndRoadBestDistance::Fields(plat::FieldVisitor& f) {
  f("LampCont", LampCont);
  f("BestDistanceText", BestDistanceText);
}
