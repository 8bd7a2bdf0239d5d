#pragma once
// The root of an interface drawn over the screen. Its rectangle is the whole screen in canvas
// units: the interface is laid out for `referenceResolution` (portrait 1080 x 1920) and scaled
// to the real screen by matching its width, its height or a blend of the two
// (`matchWidthOrHeight` 0 = width, 1 = height), blended in log space so that a screen twice as
// wide and half as tall at 0.5 keeps scale 1. Canvases draw in `sortingOrder`, then scene order.
// A canvas inside another canvas's tree is laid out like any other rectangle.
#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/ui_xform.h"

namespace plat {

class Canvas : public Component {
  PLAT_COMPONENT(Canvas)
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  Vec2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0;
  // Instead of matching: scale by the smaller of the two ratios, so the whole reference
  // rectangle fits on any screen (the canvas grows the other way). A layout made for the
  // reference then fits every window from landscape to very tall portrait.
  bool expand = false;
  bool scaleWithScreenSize = true;
  float constantScaleFactor = 1;  // used when not scaling with the screen size
  int sortingOrder = 0;

  // Canvas units to screen pixels.
  float scaleFactor() const;
  // The screen in canvas units.
  Vec2 size() const;
  bool isRootCanvas() const;
  // Canvas space (origin at the screen centre, y up) to screen pixels (top-left, y down).
  UiXform rootXform() const;
  Vec2 ScreenToCanvasPoint(Vec2 screenPoint) const { return rootXform().Inverse(screenPoint); }
  Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const { return rootXform().Apply(canvasPoint); }

  static float ScaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);
  static float ExpandScaleFor(Vec2 screenSize, Vec2 referenceResolution);

  void Awake() override;
  void Fields(FieldVisitor& f) override;
};

}  // namespace plat
