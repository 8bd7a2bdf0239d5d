#pragma once
// Tweens of interface values on the process-wide tweening service. Each is tied to its
// component, so destroying the component silently ends the tween.
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

namespace plat {

Tween DoAnchorPos(RectTransform& rect, const Vec2& end, float duration);
Tween DoAnchorPosX(RectTransform& rect, float end, float duration);
Tween DoAnchorPosY(RectTransform& rect, float end, float duration);
Tween DoSizeDelta(RectTransform& rect, const Vec2& end, float duration);
Tween DoFillAmount(UiImage& image, float end, float duration);
// Colour and alpha of any graphic (images and texts).
Tween DoColor(Graphic& graphic, const Color& end, float duration);
Tween DoFade(Graphic& graphic, float endAlpha, float duration);
Tween DoValue(Slider& slider, float end, float duration);

}  // namespace plat
