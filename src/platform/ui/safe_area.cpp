/*
 * Stretches the object over its parent, then moves each edge in by the screen's safe inset, or out
 * when `bleed` is set.
 */
#include "platform/ui/safe_area.h"

#include "platform/core/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace plat {
PLAT_REGISTER_COMPONENT(SafeArea);

void SafeArea::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Canvas* canvas = rt->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0) return;
  const Screen::Insets in = Screen::safeInsets();
  const float sign = bleed ? -1.0f : 1.0f;
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // An inset of 60 at scale factor 2 becomes an offset of 30.
  rt->SetOffsetMin(Vec2(in.left, in.bottom) * (sign / scale));
  rt->SetOffsetMax(Vec2(-in.right, -in.top) * (sign / scale));
}

}  // namespace plat
