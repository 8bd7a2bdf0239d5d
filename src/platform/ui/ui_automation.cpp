/*
 * Finds interface objects by walking the scene, to click one or to report what is shown. Clicks,
 * texts and icons use a plain walk over active objects, parents before children. The layout uses
 * the drawing walk instead, because it needs the screen rectangles, clipping and alpha that come
 * with it.
 */
#include "platform/ui/ui_automation.h"

#include <cmath>
#include <functional>

#include "platform/core/scene.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_tree.h"

namespace plat {
namespace {
void ForEachActive(const Scene& scene, const std::function<void(GameObject*)>& fn) {
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    // An inactive object ends its whole branch: its children are not visited.
    if (!o->activeInHierarchy()) return;
    fn(o);
    for (size_t i = 0; i < o->children().size(); ++i) visit(o->children()[i]);
  };
  for (GameObject* root : scene.roots()) visit(root);
}
}  // namespace

const char* ClickResultName(ClickResult r) {
  switch (r) {
    case ClickResult::Clicked: return "clicked";
    case ClickResult::NotFound: return "not found";
    case ClickResult::NotAControl: return "not a control";
    case ClickResult::NotInteractable: return "not interactable";
  }
  return "?";
}

ClickResult ClickButton(const Scene& scene, std::string_view name) {
  bool sawObject = false;
  Selectable* fallback = nullptr;
  Selectable* chosen = nullptr;
  ForEachActive(scene, [&](GameObject* o) {
    // The walk cannot be stopped early, so once a control is chosen the remaining objects are
    // passed over.
    if (chosen || o->name() != name) return;
    sawObject = true;
    auto* s = o->GetComponent<Selectable>();
    // A disabled control counts as no control, so alone it gives NotAControl.
    if (!s || !s->enabled()) return;
    if (s->IsInteractable()) chosen = s;
    else if (!fallback) fallback = s;
  });
  if (chosen) {
    // Clicked after the walk has finished, so handlers may change the object tree freely.
    UiEventSystem::Instance().SimulateClick(chosen);
    return ClickResult::Clicked;
  }
  if (fallback) return ClickResult::NotInteractable;
  return sawObject ? ClickResult::NotAControl : ClickResult::NotFound;
}

ClickResult ClickButton(std::string_view name) {
  Scene* scene = Scene::Current();
  return scene ? ClickButton(*scene, name) : ClickResult::NotFound;
}

void CollectActiveTexts(const Scene& scene, std::map<std::string, std::string>& out) {
  ForEachActive(scene, [&](GameObject* o) {
    for (const auto& c : o->components()) {
      auto* t = dynamic_cast<Text*>(c.get());
      // emplace leaves an existing entry alone, which is what makes the first label of a name win.
      if (t && t->IsAlive() && t->enabled()) out.emplace(o->name(), t->text());
    }
  });
}

void CollectActiveIcons(const Scene& scene, std::map<std::string, std::string>& out) {
  ForEachActive(scene, [&](GameObject* o) {
    for (const auto& c : o->components()) {
      auto* image = dynamic_cast<UiImage*>(c.get());
      if (!image || !image->IsAlive() || !image->enabled() || !image->sprite) continue;
      // With start position 0, rfind can match only at the beginning, so this is a prefix test.
      if (image->sprite->name.rfind("Icon_", 0) == 0) out.emplace(o->name(), image->sprite->name);
    }
  });
}

void CollectLayout(const Scene& scene, std::vector<LayoutEntry>& out) {
  UiTree::Walk(scene, [&](GameObject* o, const UiDrawContext& ctx) {
    const UiRect r = ctx.screenRect();
    // Wholly hidden by a mask (a page of a page view beside the one shown): not on the screen.
    if (ctx.clip && (r.x >= ctx.scissor.x + ctx.scissor.width || r.x + r.width <= ctx.scissor.x ||
                     r.y >= ctx.scissor.y + ctx.scissor.height || r.y + r.height <= ctx.scissor.y)) {
      return;
    }
    for (const auto& c : o->components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      if (auto* text = dynamic_cast<Text*>(c.get())) {
        if (text->text().empty() || text->finalColor(ctx.alpha).a <= 0) continue;
        const float ppu = ctx.xform.PixelsPerUnit();
        // The fit is tested in local units with the scale beside it, while the reported rectangle
        // is in screen pixels. A scale of zero or less is replaced by 1.
        out.push_back({o->name(), false, r.x, r.y, r.width, r.height, text->FitsRect(ctx.rect, ppu > 0 ? ppu : 1)});
      } else if (dynamic_cast<Selectable*>(c.get())) {
        out.push_back({o->name(), true, r.x, r.y, r.width, r.height, true});
      }
    }
  });
}

}  // namespace plat
