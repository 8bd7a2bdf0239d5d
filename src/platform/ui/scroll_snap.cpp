/*
 * Lays out a row of pages, lets a drag move it, and eases it onto one chosen page. Page numbers
 * are indices into the active children of `content` that have a RectTransform, and the row's x
 * runs from 0 down to minus one page width per page. A drag moves the row directly, and its
 * release, a toggle or a code call picks a page through Select, which only records the target and
 * reports it. Update then carries the row to that target, or, during a drag, measures its speed
 * for the release.
 */
#include "platform/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/handlers.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"

namespace plat {
PLAT_REGISTER_COMPONENT(ScrollSnap);

namespace {
// Collects the pages in child order. Counting and layout both go through this filter, so a page
// index means the same thing in each; a hidden child takes no slot.
void ActivePages(const RectTransform* content, std::vector<RectTransform*>& out) {
  if (!content) return;
  for (GameObject* c : content->gameObject()->children()) {
    if (!c->activeSelf()) continue;
    if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  }
}
}  // namespace

int ScrollSnap::pageCount() const {
  std::vector<RectTransform*> pages;
  ActivePages(content.get(), pages);
  return int(pages.size());
}

float ScrollSnap::pageWidth() const {
  auto* rt = GetComponent<RectTransform>();
  return rt ? rt->rect().width() : 0;
}

float ScrollSnap::position() const {
  RectTransform* c = content.get();
  return c ? c->anchoredPosition().x : 0;
}

// Rounds the offset to whole pages: with 400-unit pages, -620 gives 1.55 and so page 2. An empty
// row or a view without width reports page 0, which also avoids dividing by zero.
int ScrollSnap::currentPage() const {
  float w = pageWidth();
  int n = pageCount();
  if (w <= 0 || n == 0) return 0;
  return std::clamp(int(std::lround(-position() / w)), 0, n - 1);
}

float ScrollSnap::canvasScale() const {
  auto* rt = GetComponent<RectTransform>();
  Canvas* c = rt ? rt->rootCanvas() : nullptr;
  return c ? c->scaleFactor() : 1.0f;
}

// Three 400-unit pages allow -800 to 0. The inner max keeps the lower bound at 0 for an empty row,
// as std::clamp needs its bounds in order.
float ScrollSnap::Clamp(float x) const {
  int n = pageCount();
  return std::clamp(x, -std::max(0, n - 1) * pageWidth(), 0.0f);
}

void ScrollSnap::SetPosition(float x) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 p = c->anchoredPosition();
  c->SetAnchoredPosition({x, p.y});
}

// Pins the row and its pages to the left edge and stretches them to full height, so page i sits at
// i page widths. The row's own x is read first and put back after its anchors and pivot change.
void ScrollSnap::LayoutPages() {
  RectTransform* c = content.get();
  if (!c) return;
  std::vector<RectTransform*> pages;
  ActivePages(c, pages);
  float w = pageWidth();
  float x = c->anchoredPosition().x;
  c->anchorMin = {0, 0};
  c->anchorMax = {0, 1};
  c->pivot = {0, 0.5f};
  c->sizeDelta = {w * float(pages.size()), 0};
  c->SetAnchoredPosition({x, 0});
  for (size_t i = 0; i < pages.size(); ++i) {
    pages[i]->anchorMin = {0, 0};
    pages[i]->anchorMax = {0, 1};
    pages[i]->pivot = {0, 0.5f};
    pages[i]->sizeDelta = {w, 0};
    pages[i]->SetAnchoredPosition({w * float(i), 0});
  }
}

// Pages are sized before the row is placed. The starting page is set without going through Select,
// so no selection event is raised for it.
void ScrollSnap::Start() {
  LayoutPages();
  BindToggles();
  int n = pageCount();
  target_ = n > 0 ? std::clamp(startingPage, 0, n - 1) : 0;
  SetPosition(-target_ * pageWidth());
  for (size_t i = 0; i < pageToggles.size(); ++i) {
    if (Toggle* t = pageToggles[i].get()) t->SetIsOnWithoutNotify(int(i) == target_);
  }
}

// Old listeners are removed first, so binding twice does not make a toggle answer twice. An empty
// slot is skipped but still uses up its index, which keeps the later toggles matched to their
// pages.
void ScrollSnap::BindToggles() {
  UnbindToggles();
  Ref<ScrollSnap> self(this);
  for (size_t i = 0; i < pageToggles.size(); ++i) {
    Toggle* t = pageToggles[i].get();
    if (!t) continue;
    int page = int(i);
    ListenerId id = t->onValueChanged.Add([self, page](bool on) {
      // Only a toggle turning on counts, and the one for the current target is ignored, so it does
      // not raise the selection again.
      if (ScrollSnap* s = self.get(); s && on && s->target_ != page) s->GoToPage(page);
    });
    toggleListeners_.push_back({pageToggles[i], id});
  }
}

void ScrollSnap::UnbindToggles() {
  for (auto& [toggle, id] : toggleListeners_) {
    if (Toggle* t = toggle.get()) t->onValueChanged.Remove(id);
  }
  toggleListeners_.clear();
}

void ScrollSnap::OnDestroy() { UnbindToggles(); }

// Stores the clamped target and updates the toggles before telling anyone, so handlers already see
// the new state. The toggles change silently, otherwise they would call back into GoToPage.
void ScrollSnap::Select(int page) {
  int n = pageCount();
  target_ = n > 0 ? std::clamp(page, 0, n - 1) : 0;
  for (size_t i = 0; i < pageToggles.size(); ++i) {
    if (Toggle* t = pageToggles[i].get()) t->SetIsOnWithoutNotify(int(i) == target_);
  }
  // Iterates over a copy because a handler may edit the list, and checks IsAlive because a handler
  // may destroy this object.
  std::vector<std::string> calls = onPageSelectedHandlers;
  for (const std::string& name : calls) {
    if (!IsAlive()) return;
    HandlerRegistry::Call(name, {target_}, gameObject());
  }
  if (IsAlive()) onPageSelected.Invoke(target_);
}

void ScrollSnap::GoToPage(int page) {
  // Ends the current drag, so the rest of that gesture is ignored and its release cannot override
  // this choice.
  dragging_ = false;
  Select(page);
}

void ScrollSnap::JumpToPage(int page) {
  GoToPage(page);
  SetPosition(-target_ * pageWidth());
}

// With 400-unit pages, a drag from page 0 released at -100 is nearest page 0, but at -900 units
// per second it turns to page 1. Released at -300 it is already nearest page 1, so the swipe adds
// nothing.
int ScrollSnap::PageForRelease(float offset, float velocity, int pageAtDragStart) const {
  int n = pageCount();
  float w = pageWidth();
  if (n == 0 || w <= 0) return 0;
  int nearest = std::clamp(int(std::lround(-offset / w)), 0, n - 1);
  // A quick swipe that did not carry the row past half a page still turns one page.
  if (std::abs(velocity) >= swipeVelocity && nearest == pageAtDragStart) {
    nearest += velocity < 0 ? 1 : -1;
  }
  return std::clamp(nearest, 0, n - 1);
}

void ScrollSnap::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  dragStartPosition_ = lastPosition_ = position();
  dragStartPage_ = currentPage();
  velocity_ = 0;
}

void ScrollSnap::OnDrag(const PointerEventData& e) {
  if (!dragging_) return;
  // Uses the whole distance from the press point instead of summing steps; dividing by the canvas
  // scale turns screen distance into canvas units. Pulling 100 units past the first page with
  // resistance 0.35 shows 35.
  float wanted = dragStartPosition_ + (e.position.x - e.pressPosition.x) / canvasScale();
  float clamped = Clamp(wanted);
  SetPosition(clamped + (wanted - clamped) * edgeResistance);
}

void ScrollSnap::OnEndDrag(const PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  Select(PageForRelease(position(), velocity_, dragStartPage_));
}

void ScrollSnap::Update() {
  float dt = Time::unscaledDeltaTime();
  float x = position();
  if (dragging_) {
    if (dt > 0) velocity_ = (x - lastPosition_) / dt;
    lastPosition_ = x;
    return;
  }
  float goal = -target_ * pageWidth();
  if (x == goal) return;
  // Exponential easing makes the speed independent of the frame rate: at snapSpeed 12 and 1/60 s,
  // k is about 0.18 of the remaining distance.
  float k = 1 - std::exp(-snapSpeed * dt);
  float next = x + (goal - x) * k;
  // Easing alone only approaches the goal, so the last half unit is closed at once and the
  // equality test above can stop the work.
  if (std::abs(goal - next) < 0.5f) next = goal;
  SetPosition(next);
}

void ScrollSnap::Fields(FieldVisitor& f) {
  f("content", content);
  f("pageToggles", pageToggles);
  f("startingPage", startingPage);
  f("snapSpeed", snapSpeed);
  f("swipeVelocity", swipeVelocity);
  f("edgeResistance", edgeResistance);
  f("onPageSelected", onPageSelectedHandlers);
}

}  // namespace plat
