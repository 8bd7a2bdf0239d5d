/*
 * Turns each frame's finger states into pointer and drag calls on components. Process carries
 * every pointer finger through Begin, Move and End, with one Press entry per finger holding the
 * state between frames. Handlers can destroy or disable components, so presses hold references and
 * the handler is looked up again before later calls. Button shortcuts run after the fingers.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

namespace plat {

UiEventSystem& UiEventSystem::Instance() {
  static UiEventSystem system;
  return system;
}

void UiEventSystem::Reset() { presses_.clear(); }

UiPointerHandler* UiEventSystem::AsPointerHandler(Component* c) {
  // A null, dead or disabled component is no handler, so callers can pass a reference's get()
  // without testing it first.
  return c && c->IsAlive() && c->enabled() ? dynamic_cast<UiPointerHandler*>(c) : nullptr;
}

UiDragHandler* UiEventSystem::AsDragHandler(Component* c) {
  return c && c->IsAlive() && c->enabled() ? dynamic_cast<UiDragHandler*>(c) : nullptr;
}

Component* UiEventSystem::HandlerUp(GameObject* from, bool drag) {
  // The nearest object wins, and on one object the first matching component. A null start gives
  // null.
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (drag ? AsDragHandler(c.get()) != nullptr : AsPointerHandler(c.get()) != nullptr) return c.get();
    }
  }
  return nullptr;
}

Graphic* UiEventSystem::Raycast(const Scene& scene, Vec2 p) const {
  Graphic* top = nullptr;
  UiTree::Walk(scene, [&](GameObject* o, const UiDrawContext& ctx) {
    // Parts cut away by a mask cannot be hit.
    if (ctx.clip && !Contains(ctx.scissor, p)) return;
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->IsAlive() || !g->enabled() || !g->raycastTarget) continue;
      if (ctx.ContainsScreenPoint(p)) top = g;  // later in draw order is on top
    }
  });
  return top;
}

Component* UiEventSystem::PressTargetAt(const Scene& scene, Vec2 p) const {
  Graphic* g = Raycast(scene, p);
  return g ? HandlerUp(g->gameObject(), false) : nullptr;
}

UiEventSystem::Press* UiEventSystem::Find(int64_t id) {
  for (auto& p : presses_) {
    if (p.fingerId == id) return &p;
  }
  return nullptr;
}

void UiEventSystem::Begin(const Scene& scene, int64_t id, Vec2 position) {
  if (pointerBlocker && pointerBlocker(position)) {
    Input::ClaimFinger(id);
    // Recorded with no press and no drag target, so Move and End find nothing to call for this
    // finger.
    presses_.push_back({id, {}, {}, false, false, position, position});
    return;
  }
  Graphic* hit = Raycast(scene, position);
  GameObject* from = hit ? hit->gameObject() : nullptr;
  Press p;
  p.fingerId = id;
  p.press = Ref<Component>(HandlerUp(from, false));
  p.drag = Ref<Component>(HandlerUp(from, true));
  p.pressPosition = p.lastPosition = position;
  // A press that missed every handler is still stored, but its finger stays unclaimed.
  if (p.press || p.drag) Input::ClaimFinger(id);
  presses_.push_back(p);
  Press& stored = presses_.back();
  PointerEventData e{id, position, position, {0, 0}};
  if (UiPointerHandler* h = AsPointerHandler(stored.press.get())) h->OnPointerDown(e);
  UiDragHandler* d = AsDragHandler(Find(id)->drag.get());
  // Without a threshold the drag starts on the press itself. The press is not released in this
  // case, so letting go over the control still clicks it.
  if (d && !d->usesDragThreshold()) {
    Press* again = Find(id);  // the press handler may have changed the list
    again->dragging = true;
    d->OnBeginDrag(e);
  }
}

void UiEventSystem::Move(Press& p, Vec2 position) {
  if (position == p.lastPosition) return;
  PointerEventData e{p.fingerId, position, p.pressPosition, position - p.lastPosition};
  p.lastPosition = position;
  Component* dragComponent = p.drag.get();
  UiDragHandler* d = AsDragHandler(dragComponent);
  if (!d) return;
  if (!p.dragging) {
    Vec2 moved = position - p.pressPosition;
    // Straight distance from the press point, not the path travelled. With a threshold of 10, an
    // offset of (6, 7) is about 9.2 and waits; (6, 8) is exactly 10 and starts the drag.
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < dragThresholdPixels) return;
    p.dragging = true;
    // The press becomes a drag: a control pressed on the way loses its press and its click.
    if (p.press.get() != dragComponent) {
      // Not reached when one component takes both press and drag: it keeps its press and can still
      // be clicked.
      if (UiPointerHandler* h = AsPointerHandler(p.press.get())) h->OnPointerUp(e);
      p.press.reset();
      p.eligibleForClick = false;
    }
    d->OnBeginDrag(e);
  }
  // The move that starts a drag also delivers its first OnDrag, with the same event.
  d->OnDrag(e);
}

void UiEventSystem::End(const Scene& scene, Press& p, Vec2 position) {
  PointerEventData e{p.fingerId, position, p.pressPosition, position - p.lastPosition};
  Ref<Component> pressed = p.press;
  Ref<Component> dragged = p.drag;
  bool wasDragging = p.dragging, eligible = p.eligibleForClick;
  if (UiPointerHandler* h = AsPointerHandler(pressed.get())) {
    h->OnPointerUp(e);
    // The target is looked up after OnPointerUp, so a control which that call hid or covered gets
    // no click.
    if (eligible && PressTargetAt(scene, position) == pressed.get()) {
      if (UiPointerHandler* again = AsPointerHandler(pressed.get())) again->OnPointerClick(e);
    }
  }
  if (wasDragging) {
    if (UiDragHandler* d = AsDragHandler(dragged.get())) d->OnEndDrag(e);
  }
}

void UiEventSystem::Process(const Scene& scene) {
  // Work from a copy of the ids: handlers may add or remove objects, not fingers.
  const std::vector<Finger>& fingers = Input::fingers();
  for (size_t i = 0; i < fingers.size(); ++i) {
    const Finger f = fingers[i];
    if (!f.isPointer()) continue;
    // Begins where the finger went down, not where it is now; Move then covers the difference. A
    // tap that starts and ends within one frame thus still gets its press, release and click.
    if (f.beganThisFrame && !Find(f.id)) Begin(scene, f.id, f.startPosition);
    Press* p = Find(f.id);
    if (!p) continue;
    Move(*p, f.position);
    if (!f.down()) {
      // Copied because the erase invalidates p. The entry goes before End runs, so handlers called
      // there find no press left for this finger.
      Press ended = *p;
      std::erase_if(presses_, [&](const Press& q) { return q.fingerId == f.id; });
      End(scene, ended, f.position);
    }
  }
  // A finger that vanished without a release (input reset): drop its press quietly.
  std::erase_if(presses_, [](const Press& p) { return Input::FindFinger(p.fingerId) == nullptr; });
  Button::PressShortcuts();
}

void UiEventSystem::SimulateClick(Component* control) {
  UiPointerHandler* h = AsPointerHandler(control);
  if (!h) return;
  Vec2 centre{0, 0};
  if (auto* rt = control->GetComponent<RectTransform>()) {
    UiRect r = rt->screenRect();
    centre = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // The events go straight to the control: no Press is stored and no raycast is made, so a covered
  // control is clicked too.
  PointerEventData e{Input::kScriptedFingerBase - 500000, centre, centre, {0, 0}};
  // Any of the calls may destroy the control; the reference is tested before the next one.
  Ref<Component> keep(control);
  h->OnPointerDown(e);
  if (keep) h->OnPointerUp(e);
  if (keep) h->OnPointerClick(e);
}

}  // namespace plat
