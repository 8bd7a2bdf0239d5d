#pragma once
// Keeps the main menu's tabs and its page view in step. The view's panels fall into groups, one
// per tab: a tab sends the view to its group's first panel, and wherever the view comes to rest
// (by a tab, a page dot or a drag) the tab of that panel's group is marked, the other tabs
// become clickable, and only that group's page dots show, centred in a row.
// On the page view's object; the tabs are the toggles among its active descendants.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class ScrollSnap;
class Toggle;
}  // namespace plat

class TopButtonPagination : public plat::Component {
  PLAT_COMPONENT(TopButtonPagination)
 public:
  // Spacing of the page dots in their row.
  static constexpr float kDotSpacing = 40;

  std::vector<plat::Ref<plat::Toggle>> TogglesTop;
  std::vector<plat::Ref<plat::Toggle>> Toggles;
  // For each tab, the index of its group's first panel (scene data).
  std::vector<int> TogglePageIndexes;

  // The tab whose group holds the panel, or -1.
  int TabOf(int panel) const;

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

  // Marks the tab and shows the page dots of the view's target panel.
  void Refresh();

  plat::ScrollSnap* view() const { return view_.get(); }
  // The one the scene started last (the state dump reads it).
  static inline plat::Ref<TopButtonPagination> Current;

 private:
  // [first, end) of tab k's group.
  int GroupEnd(size_t k) const;

  plat::Ref<plat::ScrollSnap> view_;
};
