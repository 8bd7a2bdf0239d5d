#pragma once
// On the wheel of fortune's camera: keeps the 3-D wheel clear of the interface drawn over it, on
// every screen shape and with a phone's notch. Each frame the wheel is open, the wheel camera's
// framing gets the paddings that put the wheel (the world bounds of `Parts`: the rim, its lamps
// and the pointer) in the middle of the free part of the screen, as large as fits: below the
// lowest of the `Above` rectangles (the settings button, the level caption, the coin count) and
// above the wheel's button `Panel`. The panel first reaches up over the `Covers` (the level
// start's drive prompt and upgrade cards, which stand ready under the wheel and otherwise peek
// out above the panel on tall screens); it never gets lower than authored.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/render/ui_draw_list.h"

namespace plat {
class RectTransform;
class Renderer;
}
class CameraMultiTarget;

class WheelFitsInterface : public plat::Component {
  PLAT_COMPONENT(WheelFitsInterface)
 public:
  plat::Ref<::CameraMultiTarget> Framing;
  std::vector<plat::Ref<plat::GameObject>> Parts;
  std::vector<plat::Ref<plat::RectTransform>> Above;
  plat::Ref<plat::RectTransform> Panel;
  std::vector<plat::Ref<plat::RectTransform>> Covers;
  // Room kept between the wheel and the interface around it, as a share of the screen's shorter
  // side.
  float Margin = 0.04f;

  // Where the free part of the screen lies now (pixels, top-left origin); for the dump.
  plat::UiRect FreeArea() const;

  void Start() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void RaisePanel();
  float panelHeight_ = -1;  // as authored
  std::vector<plat::Renderer*> renderers_;  // the wheel's, collected each frame (kept to spare the allocation)
};
