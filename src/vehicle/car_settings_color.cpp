/*
 * Writes the tint into each listed material once, at start, and skips empty entries.
 */
#include "vehicle/car_settings_color.h"

PLAT_REGISTER_COMPONENT(CarColor);

void CarColor::Start() {
  for (const auto& material : Materials) {
    if (material) material->color = Color;
  }
}

void CarColor::Fields(plat::FieldVisitor& f) {
  f("Color", Color);
  f("Colors", Colors);
  f("Materials", Materials);
}
