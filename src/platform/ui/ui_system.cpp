/*
 * Feeds the current scene to the event system at the start of a frame and rebuilds the shared draw
 * list from it when rendering. The overlay runs last, on the finished list.
 */
#include "platform/ui/ui_system.h"

#include "platform/core/time.h"
#include "platform/render/screen.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_tree.h"

namespace plat {

void UiSystem::BeginFrame() {
  if (Scene* scene = Scene::Current()) UiEventSystem::Instance().Process(*scene);
}

void UiSystem::Render() {
  Scene* scene = Scene::Current();
  if (!drawEnabled || !scene) return;
  UiDrawList& list = UiDrawList::Current();
  BuildDrawList(*scene, list);
  if (overlay) overlay->Frame(Time::unscaledDeltaTime(), list);
}

// An unchanged atlas generation ends the loop after one pass. A change during the first pass
// throws the list away and walks the scene again; the second result stands whatever the generation
// says.
void UiSystem::BuildDrawList(const Scene& scene, UiDrawList& list) {
  // Twice at most: when the glyph atlas restarts mid-way, earlier texts point at lost glyphs.
  for (int attempt = 0; attempt < 2; ++attempt) {
    list.Clear();
    list.screenSize = {float(Screen::width()), float(Screen::height())};
    uint64_t generation = FontLibrary::Instance().generation();
    UiTree::Walk(scene, [&](GameObject* o, const UiDrawContext& ctx) {
      for (const auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsAlive() && g->enabled()) g->Populate(list, ctx);
      }
    });
    if (FontLibrary::Instance().generation() == generation) return;
  }
}

}  // namespace plat
