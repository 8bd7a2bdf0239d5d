/*
 * Shows the result screens once per level by remembering the last level shown.
 */
#include "ending/level_result.h"

#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "platform/core/handlers.h"

namespace level_result {
namespace {
constexpr const char* kCollectionRefresh = "M_Siluet.CarSiluetRefresh";
plat::Ref<Level>& ShownFor() {
  static plat::Ref<Level> level;
  return level;
}
}  // namespace

bool Show() {
  M_Level* m = M_Level::I();
  Level* level = m ? m->CurrentLevel.get() : nullptr;
  // With no level in play the check is passed over, so each such call shows the screens.
  if (level && ShownFor().get() == level) return false;
  // Stored before the calls below, so a nested Show returns false.
  ShownFor() = plat::Ref<Level>(level);
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(7, 8, -1, -1, -1);
  if (plat::HandlerRegistry::Has(kCollectionRefresh)) plat::HandlerRegistry::Call(kCollectionRefresh, {});
  return true;
}

}  // namespace level_result
