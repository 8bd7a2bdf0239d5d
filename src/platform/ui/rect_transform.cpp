/*
 * Works out rectangles and screen transforms on demand, climbing the parents towards a root
 * canvas, which supplies the base size and transform. Sync ties the anchored position to the
 * Transform in both directions: an outside move of the Transform is taken into the anchored
 * position, otherwise the anchored position is written to the Transform. Getters such as rect and
 * anchoredPosition call it first, so const methods can move the Transform.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"

namespace plat {
PLAT_REGISTER_COMPONENT(RectTransform);

namespace {
Canvas* RootCanvasOn(const GameObject* o) {
  Canvas* c = o ? o->GetComponent<Canvas>() : nullptr;
  return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

LocalRect RectTransform::RectOf(const GameObject* object) {
  if (!object) return {};
  if (Canvas* c = RootCanvasOn(object)) {
    Vec2 s = c->size();
    return {-s * 0.5f, s};
  }
  // rect() asks for the parent's rectangle in turn, so this climbs until a root canvas or an
  // object without a RectTransform.
  if (auto* rt = object->GetComponent<RectTransform>()) return rt->rect();
  return {};
}

UiXform RectTransform::ScreenXformOf(const GameObject* object) {
  if (!object) {
    // Outside any canvas: canvas units are pixels, origin at the screen centre.
    return UiXform::Scaled({1, -1}, {Screen::width() * 0.5f, Screen::height() * 0.5f});
  }
  if (Canvas* c = RootCanvasOn(object)) return c->rootXform();
  UiXform parent = ScreenXformOf(object->parent());
  // The Transform must be brought up to date before its position is read below.
  if (auto* rt = object->GetComponent<RectTransform>()) rt->Sync(rt->ParentRect());
  const Transform& t = object->transform();
  return parent.Child(Vec2(t.localPosition()), Vec2(t.localScale()), t.localRotation());
}

void RectTransform::Awake() {
  if (Canvas* c = RootCanvasOn(gameObject())) {
    anchorMin = anchorMax = {0, 0};
    pivot = {0.5f, 0.5f};
    sizeDelta = c->size();
  }
}

LocalRect RectTransform::ParentRect() const { return RectOf(gameObject()->parent()); }

Vec2 RectTransform::ReferencePoint(const LocalRect& p) const {
  Vec2 lo = p.min + anchorMin * p.size;
  Vec2 hi = p.min + anchorMax * p.size;
  // With a parent from -200 to 200, anchors 0 and 1 and pivot 0.25, the point is -200 + 400 * 0.25
  // = -100.
  return lo + (hi - lo) * pivot;
}

LocalRect RectTransform::RectIn(const LocalRect& p) const {
  // In a parent 400 wide, anchors 0 and 1 with sizeDelta -20 give a width of 380.
  Vec2 size = (anchorMax - anchorMin) * p.size + sizeDelta;
  return {-pivot * size, size};
}

void RectTransform::Sync(const LocalRect& parentRect) const {
  if (RootCanvasOn(gameObject())) return;  // a root canvas sits on the screen, not in a parent
  Transform& t = gameObject()->transform();
  Vec2 local(t.localPosition());
  Vec2 ref = ReferencePoint(parentRect);
  // If 120 was written (reference 100, anchored 20) and a tween sets 150, the anchored position
  // becomes 50. On the first call nothing has been written, so the anchored position wins over the
  // Transform. A parent's resize changes only the reference, so the offset is kept.
  if (hasWritten_ && local != writtenLocal_) anchoredPosition_ = local - ref;  // moved from outside
  Vec2 wanted = ref + anchoredPosition_;
  if (wanted != local) t.SetLocalPosition({wanted.x, wanted.y, t.localPosition().z});
  writtenLocal_ = wanted;
  hasWritten_ = true;
}

LocalRect RectTransform::Resolve(const LocalRect& parentRect) const {
  if (Canvas* c = RootCanvasOn(gameObject())) {
    Vec2 s = c->size();
    return {-s * 0.5f, s};
  }
  Sync(parentRect);
  return RectIn(parentRect);
}

LocalRect RectTransform::rect() const { return Resolve(ParentRect()); }

Vec2 RectTransform::anchoredPosition() const {
  Sync(ParentRect());
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  LocalRect parent = ParentRect();
  Sync(parent);  // take in any outside move first so it is not mistaken for one later
  anchoredPosition_ = p;
  Sync(parent);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta * (Vec2(1, 1) - pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 change = v - offsetMin();
  sizeDelta -= change;
  // Shifting the pivot keeps the upper-right corner still: with pivot 0.5, a change of 10 takes 10
  // off the size and moves the position by 5.
  SetAnchoredPosition(anchoredPosition() + change * (Vec2(1, 1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 change = v - offsetMax();
  sizeDelta += change;
  // The mirror case: this shift keeps the lower-left corner still.
  SetAnchoredPosition(anchoredPosition() + change * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis < 0 || axis > 1) return;
  LocalRect parent = ParentRect();
  // For a width of 300 in a parent 400 wide, anchors 0 and 1 need sizeDelta -100.
  sizeDelta[axis] = size - parent.size[axis] * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  SetAnchoredPosition({0, 0});
}

UiRect RectTransform::screenRect() const {
  LocalRect r = rect();
  return screenXform().ToScreen(r.min, r.size);
}

UiXform RectTransform::screenXform() const { return ScreenXformOf(gameObject()); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const GameObject* o = gameObject(); o; o = o->parent()) {
    // The walk goes on past nested canvases, so the topmost one wins.
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

void RectTransform::Fields(FieldVisitor& f) {
  if (gameObject()) Sync(ParentRect());  // report where the object really is
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("anchoredPosition", anchoredPosition_);
  f("sizeDelta", sizeDelta);
}

}  // namespace plat
