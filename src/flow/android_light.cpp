/*
 * Runs once at creation, taking its decision from the same graphics tuning as the resolution
 * change, fed with the memory and current screen size.
 */
#include "flow/android_light.h"

#include "flow/graphics_tuning.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/services/device_info.h"

PLAT_REGISTER_COMPONENT(AndroidLight);

void AndroidLight::Awake() {
  GraphicsTuning t = GraphicsTuningFor(plat::DeviceInfo::Instance().SystemMemoryMB(), plat::Screen::width(),
                                       plat::Screen::height());
  if (!t.hideLight) return;
  if (plat::GameObject* light = Light.get()) light->SetActive(false);
  // Applied even when no Light is assigned.
  plat::RenderSettings::ambientLight() = plat::Color{1, 1, 1, 1};
}
