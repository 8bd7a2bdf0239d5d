/*
 * Builds tweens that move one value of an interface component, each from a getter, a setter and an
 * end value given to the tweening service. The lambdas hold a raw pointer to the component, so
 * each tween needs its SetTarget call: without that tie a running tween could call into a
 * destroyed object.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/tween/tween_manager.h"

namespace plat {

Tween DoAnchorPos(RectTransform& rect, const Vec2& end, float duration) {
  RectTransform* r = &rect;
  return Tweens()
      .To([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, end, duration)
      .SetTarget(rect);
}

// The setter reads y afresh at each step, so this can run beside DoAnchorPosY on the same
// rectangle; DoAnchorPos writes both axes and would overwrite either.
Tween DoAnchorPosX(RectTransform& rect, float end, float duration) {
  RectTransform* r = &rect;
  return Tweens()
      .To([r] { return r->anchoredPosition().x; },
          [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration)
      .SetTarget(rect);
}

Tween DoAnchorPosY(RectTransform& rect, float end, float duration) {
  RectTransform* r = &rect;
  return Tweens()
      .To([r] { return r->anchoredPosition().y; },
          [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration)
      .SetTarget(rect);
}

Tween DoSizeDelta(RectTransform& rect, const Vec2& end, float duration) {
  RectTransform* r = &rect;
  return Tweens().To([r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; }, end, duration).SetTarget(rect);
}

Tween DoFillAmount(UiImage& image, float end, float duration) {
  UiImage* i = &image;
  return Tweens()
      .To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration)
      .SetTarget(image);
}

Tween DoColor(Graphic& graphic, const Color& end, float duration) {
  Graphic* g = &graphic;
  return Tweens().To([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration).SetTarget(graphic);
}

// Writes alpha alone and leaves red, green and blue to other code. DoColor writes alpha too, so
// the two compete when run together on one graphic.
Tween DoFade(Graphic& graphic, float endAlpha, float duration) {
  Graphic* g = &graphic;
  return Tweens()
      .To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration)
      .SetTarget(graphic);
}

Tween DoValue(Slider& slider, float end, float duration) {
  Slider* s = &slider;
  return Tweens().To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, end, duration).SetTarget(slider);
}

}  // namespace plat
