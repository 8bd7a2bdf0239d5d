#pragma once
// The full-screen loading overlay of the game scene, with its own camera: on while that camera's
// object is active. Covers the scene's opening and the building of a new level, showing the
// build's progress in its bar.
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Camera;
class Graphic;
class UiImage;
class Text;
class RectTransform;
}  // namespace plat

class M_Loading : public plat::Component, public ManagerSlot<M_Loading> {
  PLAT_COMPONENT(M_Loading)
 public:
  plat::Ref<plat::Camera> Camera;
  plat::Ref<plat::UiImage> BackgroundImage;
  plat::Ref<plat::UiImage> SliderBackgroundImage;
  plat::Ref<plat::UiImage> SliderImage;
  plat::Ref<plat::UiImage> LogoImage;
  plat::Ref<plat::Text> LoadingText;
  // The game's name under the logo (optional): shown and faded with the loading text.
  plat::Ref<plat::Text> TitleText;
  plat::Ref<plat::RectTransform> SliderImageRectTransform;
  float sliderImageRectTransformWidht = 0;
  float percent = 0;

  bool IsLoadingActive() const;
  // Shows the overlay at 0 %, everything opaque.
  void On();
  // Fills the bar, then fades the overlay out and switches its camera off.
  void Off();
  plat::Coroutine OffIE();
  // The bar's fill: its right inset is (1 - percent) x the full width.
  void SetPercent(float value);

  void Awake() override;
  // The overlay's camera covers the screen while its background is fully opaque.
  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::GameObject* CameraObject() const;
  // Fades an image or a text out from its current alpha; the `last` fade switches the overlay off.
  void FadeAlpha(plat::Graphic* target, float duration, float delay, bool last);
};
