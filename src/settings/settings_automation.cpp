// What state dumps see of the main menu's pages: the view's target panel, each tab (marked,
// clickable) and the page dots that show, with their places in the row.
#include "platform/services/automation.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/toggle.h"
#include "settings/top_button_pagination.h"

namespace {
const bool kRegistered = [] {
  plat::Automation::SetDumpSection("menu_pages", []() -> nlohmann::json {
    TopButtonPagination* p = TopButtonPagination::Current.get();
    plat::ScrollSnap* view = p ? p->view() : nullptr;
    if (!view) return nullptr;
    nlohmann::json tabs = nlohmann::json::array();
    for (const auto& t : p->TogglesTop) {
      if (const plat::Toggle* tab = t.get()) {
        tabs.push_back({{"name", tab->gameObject()->name()}, {"on", tab->isOn()}, {"clickable", tab->interactable}});
      }
    }
    nlohmann::json dots = nlohmann::json::array();
    for (const auto& d : p->Toggles) {
      const plat::Toggle* dot = d.get();
      if (dot && dot->gameObject()->activeSelf()) {
        dots.push_back({{"name", dot->gameObject()->name()}, {"x", dot->transform().localPosition().x}, {"on", dot->isOn()}});
      }
    }
    return {{"target_page", view->targetPage()}, {"current_page", view->currentPage()}, {"tabs", tabs}, {"dots", dots}};
  });
  return true;
}();
}  // namespace
