#pragma once
// The scene's sky, fog, hemisphere light and colour grading, as template data. While enabled it
// is what RenderSettings::atmosphere() holds (and it sets the ambient light); disabling it puts
// the neutral settings back.
#include "platform/core/component.h"
#include "platform/render/render_settings.h"

namespace plat {

class Atmosphere : public Component {
  PLAT_COMPONENT(Atmosphere)
 public:
  AtmosphereSettings settings;
  Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;
};

}  // namespace plat
