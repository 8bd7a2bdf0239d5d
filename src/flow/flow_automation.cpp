// What scripts and state dumps see of the game flow: the level conditions, the shown screens and
// the level in play.
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/world_label_keep_out.h"
#include "platform/services/automation.h"
#include "platform/services/prefs_store.h"

namespace {
Level* PlayedLevel() {
  M_Level* m = M_Level::I();
  return m ? m->CurrentLevel.get() : nullptr;
}

bool ScreenShown(std::string_view arg) {
  M_Menu* menu = M_Menu::I();
  if (!menu || arg.empty()) return false;
  int index = 0;
  for (char c : arg) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  return menu->IsShown(index);
}

nlohmann::json Box(const plat::UiRect& r) { return {r.x, r.y, r.width, r.height}; }

nlohmann::json WorldLabelsDump() {
  nlohmann::json labels = nlohmann::json::array(), keepOut = nlohmann::json::array();
  std::vector<plat::UiRect> rects;
  plat::WorldLabelKeepOut::ShownRects(rects);
  for (const plat::UiRect& r : rects) keepOut.push_back(Box(r));
  if (const plat::Camera* camera = plat::Camera::main()) {
    for (plat::Renderer* r : plat::Renderer::All()) {
      auto* label = dynamic_cast<plat::TextMesh*>(r);
      plat::UiRect box;
      if (!label || !label->isActiveAndEnabled() || label->text().empty() || !label->isVisible()) continue;
      if (!label->ScreenBox(*camera, box)) continue;
      labels.push_back({{"text", label->text()},
                        {"rect", Box(box)},
                        {"drawn", !plat::TextMesh::Covered() && !label->HiddenFrom(*camera)}});
    }
  }
  return {{"covered", plat::TextMesh::Covered()}, {"labels", labels}, {"keep_out", keepOut}};
}

const bool kRegistered = [] {
  using plat::Automation;
  Automation::SetCondition("level_complete", [](std::string_view) {
    Level* l = PlayedLevel();
    return l && l->IsLevelComplete;
  });
  Automation::SetCondition("level_fail", [](std::string_view) {
    Level* l = PlayedLevel();
    return l && l->IsLevelFail;
  });
  Automation::SetCondition("level_ready", [](std::string_view) {
    M_Level* m = M_Level::I();
    return m && m->CurrentLevel && !m->IsWorkingCreateLevel;
  });
  Automation::SetCondition("screen", ScreenShown);
  // Every value the game has stored is in the file (none waits in memory for a full disk or a
  // read-only file to take it).
  Automation::SetCondition("prefs_saved", [](std::string_view) { return !plat::PrefStore::Instance().HasPendingWrites(); });

  // Test aid: the car touched road piece N of the current level (what the driving input reports
  // while the car is on the road).
  plat::HandlerRegistry::Register("Debug.TouchRoad", [](const plat::HandlerCall& c) {
    Level* l = PlayedLevel();
    int index = c.IntArg(0, -1);
    if (!l || index < 0 || index >= int(l->Roads.size())) {
      plat::Log::Warning("Debug.TouchRoad: no road " + std::to_string(index));
      return;
    }
    M_Game::CurrentHitRoad = l->Roads[index];
  });

  Automation::SetDumpSection("screens", [] {
    nlohmann::json shown = nlohmann::json::array();
    if (M_Menu* menu = M_Menu::I()) {
      for (int i : menu->ShownScreens()) shown.push_back(i);
    }
    return shown;
  });
  // Whether a shown screen keeps the road's words and signs from drawing (WorldLabelCover), and
  // where each world label in view lands on the screen: `drawn` is false while it would cross an
  // interface counter (WorldLabelKeepOut), whose rectangles are listed as `keep_out`.
  Automation::SetDumpSection("world_labels", [] { return WorldLabelsDump(); });
  Automation::SetDumpSection("level", []() -> nlohmann::json {
    M_Level* m = M_Level::I();
    Level* l = PlayedLevel();
    if (!m || !l) return nullptr;
    nlohmann::json level = {{"name", l->gameObject()->name()},
                            {"template", m->CurrentLevelTemplate},
                            {"complete", l->IsLevelComplete},
                            {"fail", l->IsLevelFail},
                            {"start_road", m->StartRoadIndex}};
    if (plat::GameObject* car = m->CurrentCar.get()) {
      plat::Vec3 p = car->transform().position();
      level["car"] = car->name();
      level["car_position"] = {p.x, p.y, p.z};
    }
    return level;
  });
  return true;
}();
}  // namespace
