/*
 * Runs an overlay whose visibility is the active flag of its camera's object. Awake measures the
 * bar and at once starts the closing sequence; On makes everything opaque at zero percent, and Off
 * plays the closing sequence again. Closing runs in OffIE, which tweens percent to 1 through
 * SetPercent and then hands the graphics to FadeAlpha, where the background's fade ends by
 * deactivating the camera object. The percent and the measured bar width are shared by these
 * steps.
 */
#include "flow/m_loading.h"

#include "flow/handler_binding.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

PLAT_REGISTER_COMPONENT(M_Loading);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Loading>("On", &M_Loading::On);
  BindManagerOperation<M_Loading>("Off", &M_Loading::Off);
  // Both names lead to Off, which is what starts the coroutine.
  BindManagerOperation<M_Loading>("OffIE", &M_Loading::Off);
  BindManagerCall<M_Loading>("SetPercent", [](M_Loading& m, const plat::HandlerCall& c) { m.SetPercent(c.FloatArg(0)); });
  return true;
}();

void SetAlpha(plat::Graphic* g, float alpha) {
  if (g) g->color.a = alpha;
}
}  // namespace

void M_Loading::Awake() {
  II = this;
  // Measured before the coroutine starts, because SetPercent scales the inset by this width;
  // without a fill it stays 0.
  if (plat::RectTransform* fill = SliderImageRectTransform.get()) sliderImageRectTransformWidht = fill->rect().width();
  StartCoroutine(OffIE());
}

plat::GameObject* M_Loading::CameraObject() const {
  plat::Camera* camera = Camera.get();
  return camera ? camera->gameObject() : nullptr;
}

bool M_Loading::IsLoadingActive() const {
  plat::GameObject* o = CameraObject();
  return o && o->activeSelf();
}

void M_Loading::LateUpdate() {
  plat::Camera* camera = Camera.get();
  if (!camera) return;
  const plat::UiImage* background = BackgroundImage.get();
  // Recomputed on each call, so the flag drops once the background's fade takes its alpha below 1.
  camera->coversScreen = IsLoadingActive() && background && background->isActiveAndEnabled() && background->color.a >= 1.0f;
}

void M_Loading::SetPercent(float value) {
  percent = value;
  if (plat::RectTransform* fill = SliderImageRectTransform.get()) {
    plat::Vec2 offset = fill->offsetMax();
    // With a width of 400 and percent 0.25 the right offset is -(0.75 * 400) = -300; at percent 1
    // it is 0. The value is not clamped, so anything above 1 gives a positive offset.
    fill->SetOffsetMax({-(1 - percent) * sliderImageRectTransformWidht, offset.y});
  }
}

void M_Loading::On() {
  SetPercent(0);
  if (plat::GameObject* o = CameraObject()) o->SetActive(true);
  SetAlpha(BackgroundImage.get(), 1);
  SetAlpha(SliderBackgroundImage.get(), 1);
  SetAlpha(SliderImage.get(), 1);
  SetAlpha(LogoImage.get(), 1);
  SetAlpha(LoadingText.get(), 1);
  SetAlpha(TitleText.get(), 1);
}

void M_Loading::Off() { StartCoroutine(OffIE()); }

void M_Loading::FadeAlpha(plat::Graphic* target, float duration, float delay, bool last) {
  if (!target) return;
  // The tween may outlive the graphic, so its lambdas hold a Ref and test it on each call.
  plat::Ref<plat::Graphic> ref(target);
  auto tween = plat::Tweens()
                   .To([ref] { return ref ? ref->color.a : 0.0f; },
                       [ref](float a) {
                         if (ref) ref->color.a = a;
                       },
                       0.0f, duration)
                   .SetEase(plat::Ease::OutSine)
                   .SetDelay(delay)
                   .SetTarget(*target);
  if (last) {
    plat::Ref<M_Loading> self(this);
    tween.OnComplete([self] {
      if (self) {
        if (plat::GameObject* o = self->CameraObject()) o->SetActive(false);
      }
    });
  }
}

plat::Coroutine M_Loading::OffIE() {
  plat::Ref<M_Loading> self(this);
  plat::Tweens()
      .To([self] { return self ? self->percent : 1.0f; },
          [self](float p) {
            if (self) self->SetPercent(p);
          },
          1.0f, 0.4f)
      .SetEase(plat::Ease::OutSine)
      .SetTarget(*this);
  // Outlasts the 0.4 s fill, so the bar is full before it fades. With a background, the camera
  // object goes off about 0.5 + 0.25 + 0.5 = 1.25 s after the start.
  co_await plat::WaitForSeconds(0.5f);
  FadeAlpha(SliderBackgroundImage.get(), 0.25f, 0, false);
  FadeAlpha(SliderImage.get(), 0.25f, 0, false);
  FadeAlpha(LogoImage.get(), 0.25f, 0, false);
  FadeAlpha(LoadingText.get(), 0.25f, 0, false);
  FadeAlpha(TitleText.get(), 0.25f, 0, false);
  // FadeAlpha returns early on a null target and would never attach the switch-off, so without a
  // background the camera object is deactivated here directly.
  if (BackgroundImage) {
    FadeAlpha(BackgroundImage.get(), 0.5f, 0.25f, true);
  } else if (plat::GameObject* o = CameraObject()) {
    o->SetActive(false);
  }
}

void M_Loading::Fields(plat::FieldVisitor& f) {
  f("Camera", Camera);
  f("BackgroundImage", BackgroundImage);
  f("SliderBackgroundImage", SliderBackgroundImage);
  f("SliderImage", SliderImage);
  f("LogoImage", LogoImage);
  f("LoadingText", LoadingText);
  f("TitleText", TitleText);
  f("SliderImageRectTransform", SliderImageRectTransform);
}
