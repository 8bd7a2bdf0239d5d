/*
 * Turns the screen's pixel size and the canvas settings into one scale factor, worked out afresh
 * on each call, from which the canvas size and the mapping between canvas units and pixels follow.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Canvas);

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float m = std::clamp(match, 0.0f, 1.0f);
  // Logs turn the ratios into doublings, so the blend is a geometric one: width ratio 1, height
  // ratio 4 and match 0.5 give logs 0 and 2, a blend of 1 and a scale of 2, not 2.5.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::ExpandScaleFor(Vec2 screen, Vec2 reference) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // A 1920 x 1080 screen with a 1080 x 1920 reference gives min(1.78, 0.5625) = 0.5625, so the
  // canvas is about 3413 x 1920 units.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  const Vec2 screen{float(Screen::width()), float(Screen::height())};
  if (expand) return ExpandScaleFor(screen, referenceResolution);
  return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  return Vec2(float(Screen::width()), float(Screen::height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject()->parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

UiXform Canvas::rootXform() const {
  float s = scaleFactor();
  // The negative y scale flips the axis: at scale 0.5, canvas point (0, 100) lands 50 pixels above
  // the screen centre.
  return UiXform::Scaled({s, -s}, {Screen::width() * 0.5f, Screen::height() * 0.5f});
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Fields(FieldVisitor& f) {
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("expand", expand);
  f("scaleWithScreenSize", scaleWithScreenSize);
  f("constantScaleFactor", constantScaleFactor);
  f("sortingOrder", sortingOrder);
}

}  // namespace plat
