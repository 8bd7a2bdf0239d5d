/*
 * Ties tabs, page view and page dots together around the view's target page. Start collects the
 * tabs, listens to them and to the view, and takes over the view's dots. A tab only asks the view
 * to move; the view's page event then leads to Refresh, which marks the tab and lays out the dots.
 */
#include "settings/top_button_pagination.h"

#include "platform/core/log.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/toggle.h"

PLAT_REGISTER_COMPONENT(TopButtonPagination);

// A group ends where the next begins; the last one runs to the number of dots, or of pages when
// there are no dots. With first pages 0, 3, 5 and 8 dots the groups are [0,3), [3,5) and [5,8).
int TopButtonPagination::GroupEnd(size_t k) const {
  if (k + 1 < TogglePageIndexes.size()) return TogglePageIndexes[k + 1];
  return int(Toggles.size()) > 0 ? int(Toggles.size()) : (view_ ? view_->pageCount() : 0);
}

int TopButtonPagination::TabOf(int panel) const {
  for (size_t k = 0; k < TogglePageIndexes.size(); ++k) {
    if (TogglePageIndexes[k] <= panel && panel < GroupEnd(k)) return int(k);
  }
  return -1;
}

void TopButtonPagination::Start() {
  std::vector<plat::Toggle*> found;
  gameObject()->GetComponentsInChildren<plat::Toggle>(found, false);
  TogglesTop.assign(found.begin(), found.end());
  view_ = GetComponent<plat::ScrollSnap>();
  Current = plat::Ref<TopButtonPagination>(this);
  plat::ScrollSnap* view = view_.get();
  if (!view) {
    plat::Log::Warning(gameObject()->name(), "TopButtonPagination without a page view on its object");
    return;
  }
  if (TogglePageIndexes.size() != TogglesTop.size()) {
    plat::Log::Warning(gameObject()->name(), "TopButtonPagination has " + std::to_string(TogglesTop.size()) +
                                                 " tabs but " + std::to_string(TogglePageIndexes.size()) +
                                                 " first pages; the extra tabs do nothing");
  }
  plat::Ref<plat::ScrollSnap> target = view_;
  for (size_t k = 0; k < TogglesTop.size() && k < TogglePageIndexes.size(); ++k) {
    plat::Toggle* tab = TogglesTop[k].get();
    if (!tab) continue;
    const int first = TogglePageIndexes[k];
    tab->onValueChanged.Clear();
    // Turning a tab off also raises this event, so only the "on" case moves the view.
    tab->onValueChanged.Add([target, first](bool on) {
      if (plat::ScrollSnap* v = target.get(); v && on) v->GoToPage(first);
    });
  }
  view->onPageSelected.Clear();
  plat::Ref<TopButtonPagination> self(this);
  view->onPageSelected.Add([self](int) {
    if (TopButtonPagination* p = self.get()) p->Refresh();
  });
  // The dots must be in place before Refresh, which shows them and uses their number to end the
  // last group.
  Toggles = view->pageToggles;
  Refresh();
}

void TopButtonPagination::Refresh() {
  plat::ScrollSnap* view = view_.get();
  if (!view) return;
  const int t = view->targetPage();
  std::vector<plat::Toggle*> shown;
  for (size_t k = 0; k < TogglesTop.size() && k < TogglePageIndexes.size(); ++k) {
    const int first = TogglePageIndexes[k];
    const int end = GroupEnd(k);
    const bool active = first <= t && t < end;
    for (int i = first; i < end && i < int(Toggles.size()); ++i) {
      plat::Toggle* dot = Toggles[size_t(i)].get();
      if (!dot) continue;
      dot->gameObject()->SetActive(active);
      if (active) shown.push_back(dot);
    }
    if (plat::Toggle* tab = TogglesTop[k].get()) {
      // Marking must not notify: after a drag to the second panel of a group, the tab's listener
      // would send the view back to the first.
      tab->SetIsOnWithoutNotify(active);
      // The marked tab takes no clicks: turning it on again would not move the view anyway.
      tab->SetInteractable(!active);
    }
  }
  const float n = float(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    // Centres the row on zero: three dots land at -40, 0 and 40, two at -20 and 20.
    shown[i]->transform().SetLocalPosition({(float(i) - n * 0.5f + 0.5f) * kDotSpacing, 0, 0});
  }
}

void TopButtonPagination::Fields(plat::FieldVisitor& f) {
  f("Toggles", Toggles);
  f("TogglePageIndexes", TogglePageIndexes);
}
