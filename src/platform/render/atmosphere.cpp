/*
 * Copies a component's sky, fog and grading into the global RenderSettings when it is enabled, and
 * puts default atmosphere settings there when it is disabled.
 */
#include "platform/render/atmosphere.h"

#include "platform/core/fields.h"

namespace plat {

PLAT_REGISTER_COMPONENT(Atmosphere);

void Atmosphere::OnEnable() {
  settings.sky = true;
  // This is a copy, so later edits to the component's settings do not reach RenderSettings until
  // OnEnable runs again.
  RenderSettings::atmosphere() = settings;
  RenderSettings::ambientLight() = ambientLight;
}

void Atmosphere::OnDisable() { RenderSettings::atmosphere() = AtmosphereSettings{}; }

void Atmosphere::Fields(FieldVisitor& f) {
  f("skyTop", settings.skyTop);
  f("skyHorizon", settings.skyHorizon);
  f("skyCurve", settings.skyCurve);
  f("fog", settings.fog);
  f("fogColor", settings.fogColor);
  f("fogStart", settings.fogStart);
  f("fogEnd", settings.fogEnd);
  f("skyLight", settings.skyLight);
  f("groundLight", settings.groundLight);
  f("saturation", settings.saturation);
  f("contrast", settings.contrast);
  f("tint", settings.tint);
  f("ambientLight", ambientLight);
}

}  // namespace plat
