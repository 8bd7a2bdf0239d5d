/*
 * Turns presses and drags into a clamped value and shows that value through the anchors of a fill
 * and a handle. Pointer input becomes a 0 to 1 fraction, then a value, and ends in Set, which
 * stores it, redraws and only then notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/handlers.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Slider);

// Sorts the bounds first, since minValue may be the larger. NaN is replaced by the lower bound
// because std::clamp would let it through.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// Also works for a descending range: from 10 to 0, the value 7 gives (7 - 10) / (0 - 10) = 0.3.
// Equal bounds return 0 instead of dividing by zero.
float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  bool changed = c != value_;
  value_ = c;
  UpdateVisuals();
  // Setting the same value again stays silent, so a listener that writes back the value it
  // received does not loop.
  if (!changed || !notify) return;
  RaiseValueChanged(onValueChangedHandlers, onValueChanged, c);
}

void Slider::Awake() {
  Selectable::Awake();
  // A value loaded through Fields has not passed through Set, so it is brought into range here,
  // without notifying.
  value_ = Clamp(value_);
  UpdateVisuals();
}

// Only the anchors along the slider's axis change. At 0.3, a RightToLeft fill spans 0.7 to 1 and
// its handle sits at 0.7.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo = fill->anchorMin, hi = fill->anchorMax;
    lo[a] = reversed() ? 1 - n : 0;
    hi[a] = reversed() ? 1 : n;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
    lo[a] = hi[a] = reversed() ? 1 - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  // Measure along the area the fill (or the handle) moves in, else along the slider itself.
  RectTransform* moving = fillRect.get() ? fillRect.get() : handleRect.get();
  const GameObject* area = moving && moving->gameObject()->parent() ? moving->gameObject()->parent() : gameObject();
  LocalRect r = RectTransform::RectOf(area);
  Vec2 local = RectTransform::ScreenXformOf(area).Inverse(screenPoint);
  int a = axis();
  if (r.size[a] == 0) return;
  // In an area starting at -100 and 200 wide, a local x of 60 gives 0.8, or 0.2 when reversed. A
  // pointer outside the area holds the nearest end.
  float n = std::clamp((local[a] - r.min[a]) / r.size[a], 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
  f("value", value_);
  f("direction", direction);
  f("fillRect", fillRect);
  f("handleRect", handleRect);
  f("onValueChanged", onValueChangedHandlers);
}

}  // namespace plat
