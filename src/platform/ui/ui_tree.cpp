#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"

namespace plat {
PLAT_REGISTER_COMPONENT(RectMask);

void UiTree::RootCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  static std::vector<Canvas*> all;
  all.clear();
  scene.FindObjectsOfType<Canvas>(all);
  for (Canvas* c : all) {
    if (c->IsAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void UiTree::Walk(const Scene& scene, const Visitor& visit) {
  static std::vector<Canvas*> canvases;  // reused: the walk runs several times a frame
  std::vector<Canvas*> mine;
  mine.swap(canvases);  // a visitor may walk again (nested use); each walk owns its list
  RootCanvases(scene, mine);
  for (Canvas* canvas : mine) {
    GameObject* o = canvas->gameObject();
    UiDrawContext ctx;
    ctx.xform = canvas->rootXform();
    Vec2 size = canvas->size();
    ctx.rect = {-size * 0.5f, size};
    visit(o, ctx);
    for (size_t i = 0; i < o->children().size(); ++i) Visit(o->children()[i], ctx, ctx.rect, visit);
  }
  canvases.swap(mine);
}

void UiTree::Visit(GameObject* o, const UiDrawContext& parent, const LocalRect& parentRect, const Visitor& visit) {
  if (!o->activeInHierarchy()) return;
  UiDrawContext ctx = parent;
  if (auto* rt = o->GetComponent<RectTransform>()) {
    ctx.rect = rt->Resolve(parentRect);  // also brings the local position up to date
  } else {
    ctx.rect = {};
  }
  const Transform& t = o->transform();
  Vec2 position(t.localPosition());
  // Only what the player sees as a button sinks; a full-screen area held to drive stays put.
  if (const auto* control = o->GetComponent<Selectable>(); control && control->clickFeedback && control->isPressed())
    position.y -= control->pressSink;  // local y is up
  ctx.xform = parent.xform.Child(position, Vec2(t.localScale()), t.localRotation());
  visit(o, ctx);
  if (auto* mask = o->GetComponent<RectMask>(); mask && mask->enabled()) {
    UiRect r = ctx.screenRect();
    ctx.scissor = parent.clip ? Intersect(parent.scissor, r) : r;
    ctx.clip = true;
  }
  // By index: a visitor that adds a child (a control opening a list) must not break the walk.
  for (size_t i = 0; i < o->children().size(); ++i) Visit(o->children()[i], ctx, ctx.rect, visit);
}

}  // namespace plat
