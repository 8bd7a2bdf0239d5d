#pragma once
// A value between minValue and maxValue (either may be the larger), shown by a fill rectangle
// and a handle, set by pressing or dragging along its direction. Values are clamped into the
// range (and rounded when wholeNumbers); a change calls the named handlers with the value, then
// the code listeners.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace plat {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public UiDragHandler {
  PLAT_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<std::string> onValueChangedHandlers;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  float Clamp(float v) const;

  void OnPointerDown(const PointerEventData& e) override;
  bool usesDragThreshold() const override { return false; }
  void OnDrag(const PointerEventData& e) override;
  void Awake() override;
  void Start() override { UpdateVisuals(); }
  void Fields(FieldVisitor& f) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screenPoint);
  int axis() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

  float value_ = 0;
};

}  // namespace plat
