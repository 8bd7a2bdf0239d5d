#include "flow/android_graphics.h"

#include "flow/graphics_tuning.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/services/device_info.h"

PLAT_REGISTER_COMPONENT(AndroidGraphics);

void AndroidGraphics::Awake() {
  GraphicsTuning t = GraphicsTuningFor(plat::DeviceInfo::Instance().SystemMemoryMB(), plat::Screen::width(),
                                       plat::Screen::height());
  plat::QualitySettings::SetQualityLevel(t.qualityLevel);
  if (t.changeResolution) {
    // Full screen at the reduced size; the display keeps its own refresh rate.
    plat::Screen::SetSize(t.width, t.height);
    plat::Screen::SetFullScreen(true);
  }
}
