// What scripts and state dumps see of the level endings: whether the wheel of fortune is closed,
// and the "ending" section with the roll-out distance, the best distance, the flags, the
// best-distance marker and the wheel.
#include "ending/end_road_best_distance.h"
#include "ending/m_flags.h"
#include "ending/m_wheel_of_fortune.h"
#include "ending/wheel_fits_interface.h"
#include "ending/wheel_spin.h"
#include "flow/pieces/level.h"
#include "flow/m_level.h"
#include "flow/pieces/level_complete_box.h"
#include "flow/player_record.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/world_label_keep_out.h"
#include "platform/services/automation.h"

namespace {
nlohmann::json Position(const plat::GameObject& o) {
  const plat::Vec3 p = o.transform().position();
  return {p.x, p.y, p.z};
}

// Null when there is no flag manager or no frame, so a reader can tell a missing frame from a
// hidden one, which reports shown as false.
nlohmann::json FlagsSection() {
  M_Flags* flags = M_Flags::I();
  plat::GameObject* frame = flags ? flags->Flags.get() : nullptr;
  if (!frame) return nullptr;
  // A flag at full scale (1, 1, 1) has a scale vector of length 1.732. The 1.7 limit is therefore
  // passed only near the end of the unfolding: a uniform 0.98 gives 1.697 and still counts as
  // folded.
  plat::GameObject* a = flags->FlagA.get();
  return {{"shown", frame->activeInHierarchy()},
          {"position", Position(*frame)},
          {"unfolded", a && a->activeInHierarchy() && glm::length(a->transform().localScale()) > 1.7f}};
}

nlohmann::json MarkerSection() {
  M_Level* m = M_Level::I();
  // The cast is unchecked, so the level's marker slot must hold an EndRoadBestDistance and nothing
  // else.
  auto* marker = m ? static_cast<EndRoadBestDistance*>(m->EndRoadBestDistance()) : nullptr;
  if (!marker) return nullptr;
  nlohmann::json lit = nlohmann::json::array();
  // The loop variable turns the packed elements of the bool vector into plain bools before they go
  // into the array.
  for (bool on : marker->LitLamps()) lit.push_back(on);
  plat::TextMesh* text = marker->BestDistanceText.get();
  return {{"position", Position(*marker->gameObject())},
          {"text", text ? text->text() : ""},
          {"lamps_lit", lit},
          {"blinking", marker->IsBlinking()}};
}

// Where the 3-D wheel (its rim with the lamps, and the pointer over it) lands on the screen seen
// through its camera, in the layout's pixels; null while it is not shown.
nlohmann::json WheelScreenRect(M_WheelOfFortune& wheel) {
  const plat::Camera* camera = wheel.Camera.get();
  plat::GameObject* cont = wheel.WheelOfFortuneCont.get();
  if (!camera || !camera->isActiveAndEnabled() || !cont || !cont->activeInHierarchy()) return nullptr;
  // Only the rim, the lamps and the pointer are measured, so anything else under the container
  // does not widen the rectangle. A part that is absent is skipped.
  std::vector<plat::Renderer*> parts;
  for (plat::GameObject* part : {cont->FindChild("Rim"), cont->FindChild("Lamps"), wheel.PinCont.get()}) {
    if (part) part->GetComponentsInChildren<plat::Renderer>(parts);
  }
  plat::Bounds all;
  bool any = false;
  for (const plat::Renderer* r : parts) {
    if (!r->isActiveAndEnabled()) continue;
    const plat::Bounds b = r->bounds();
    // The first enabled renderer sets the box and later ones grow it. Growing a default-made box
    // instead could pull a point that is not on the wheel into the result.
    if (any) {
      all.Encapsulate(b);
    } else {
      all = b;
      any = true;
    }
  }
  plat::UiRect box;
  // Also null when no part is enabled or the box cannot be projected through this camera.
  if (!any || !plat::ScreenBoxOf(*camera, all, plat::Mat4(1.0f), box)) return nullptr;
  return {box.x, box.y, box.width, box.height};
}

// The wheel's button panel on the screen while it is shown (what lies under it is hidden).
nlohmann::json WheelPanelRect(M_WheelOfFortune& wheel) {
  plat::Camera* camera = wheel.Camera.get();
  // The panel is found through the component on the wheel's own camera, so a missing camera,
  // component or panel gives null just as a hidden panel does.
  const WheelFitsInterface* fit = camera ? camera->GetComponent<WheelFitsInterface>() : nullptr;
  const plat::RectTransform* panel = fit ? fit->Panel.get() : nullptr;
  if (!panel || !panel->gameObject()->activeInHierarchy()) return nullptr;
  const plat::UiRect r = panel->screenRect();
  return {r.x, r.y, r.width, r.height};
}

nlohmann::json WheelSection() {
  M_WheelOfFortune* wheel = M_WheelOfFortune::I();
  if (!wheel) return nullptr;
  nlohmann::json slots = nlohmann::json::array();
  for (const std::string& car : wheel->SlotCars()) slots.push_back(car);
  M_Level* m = M_Level::I();
  plat::GameObject* level = m && m->CurrentLevel ? m->CurrentLevel->gameObject() : nullptr;
  plat::GameObject* canvas = wheel->MainCanvas.get();
  nlohmann::json cards = nlohmann::json::array();
  // Cards are listed only while the flat form's container is switched on; otherwise the list stays
  // empty.
  if (plat::GameObject* grid = wheel->UIGridCont.get(); grid && wheel->WheelUICont && wheel->WheelUICont->activeSelf()) {
    for (plat::GameObject* card : grid->children()) {
      const auto& parts = card->children();
      // The same rule as in OpenAndSpinUI: a card needs four children, with the highlight first
      // and the lock second. A skipped card leaves no gap, so positions in the list match grid
      // positions only when each card before it has its four parts.
      if (parts.size() < 4) continue;
      cards.push_back({{"highlight", parts[0]->activeSelf()}, {"locked", parts[1]->activeSelf()}});
    }
  }
  // Both rectangles are worked out only while the wheel is open. The typed null gives the two
  // branches of each choice one common type.
  return {{"open", wheel->IsActive},
          {"canvas_shown", canvas && canvas->activeInHierarchy()},
          {"spinning", wheel->IsSpinning()},
          {"flying", wheel->IsFlying()},
          {"auto_spin", wheel->IsAutoSpin},
          {"angle", wheel->WheelAngle()},
          {"slot_under_pointer", wheel_spin::SlotUnderPointer(wheel->WheelAngle())},
          {"slots", slots},
          {"spins", wheel->SpinCount()},
          {"level_hidden", level && !level->activeSelf()},
          {"screen_rect", wheel->IsActive ? WheelScreenRect(*wheel) : nlohmann::json(nullptr)},
          {"panel_rect", wheel->IsActive ? WheelPanelRect(*wheel) : nlohmann::json(nullptr)},
          {"active_ui_index", wheel->activeUIIndex},
          {"cards", cards}};
}

// Initialising this constant does the registration, so nothing has to call it. The callbacks look
// the managers up on each request instead of keeping pointers, which lets them follow a scene
// change.
const bool kRegistered = [] {
  using plat::Automation;
  Automation::SetCondition("wheel_closed", [](std::string_view) {
    M_WheelOfFortune* wheel = M_WheelOfFortune::I();
    // Having no wheel counts as closed, so a script that waits for this is not held up in a scene
    // without one. OffIE drops IsActive before its closing delay, so canvas_shown can still be
    // true when this holds.
    return !wheel || !wheel->IsActive;
  });
  Automation::SetDumpSection("ending", []() -> nlohmann::json {
    M_Level* m = M_Level::I();
    LevelCompleteBox* box = m ? m->CurrentLevelCompleteBox() : nullptr;
    // Without a level the distance reads 0 and the finish position is null; the keys themselves
    // are present in every dump.
    nlohmann::json ending = {{"distance", m ? m->LevelEndDistance() : 0},
                             {"finish_position", box ? Position(*box->gameObject()) : nlohmann::json(nullptr)},
                             {"best_distance", record::LevelEndBestDistance()},
                             {"flags", FlagsSection()},
                             {"best_marker", MarkerSection()},
                             {"wheel", WheelSection()}};
    return ending;
  });
  return true;
}();
}  // namespace
