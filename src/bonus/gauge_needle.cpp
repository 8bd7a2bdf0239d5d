/*
 * Lays the object's children out as a straight needle, reading the rotation late in the frame so
 * that turns made during Update show at once.
 */
#include "bonus/gauge_needle.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/ui/rect_transform.h"

PLAT_REGISTER_COMPONENT(GaugeNeedle);

void GaugeNeedle::LateUpdate() {
  float z = plat::math::ToEuler(transform().localRotation()).z;
  // Brings the angle into signed form: 320 becomes -40.
  if (z > 180) z -= 360;
  Place(z);
}

void GaugeNeedle::Place(float angleDegrees) {
  const float a = glm::radians(angleDegrees);
  const plat::Vec2 direction(-std::sin(a), std::cos(a));
  float distance = firstDistance;
  for (plat::GameObject* dot : gameObject()->children()) {
    // A child without a rect still takes up its place in the row.
    if (auto* rect = dot->GetComponent<plat::RectTransform>()) rect->SetAnchoredPosition(direction * distance);
    distance += spacing;
  }
}

void GaugeNeedle::Fields(plat::FieldVisitor& f) {
  f("spacing", spacing);
  f("firstDistance", firstDistance);
}
