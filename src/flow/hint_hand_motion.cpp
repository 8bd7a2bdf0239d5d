#include "flow/hint_hand_motion.h"

#include <algorithm>
#include <cmath>

#include "ending/m_wheel_of_fortune.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

PLAT_REGISTER_COMPONENT(HintHandMotion);

float HintHandMotion::PressAt(float phase) {
  phase -= std::floor(phase);
  // Down quickly (OutQuad), a short hold, up slower (InOutSine), then a rest.
  if (phase < 0.25f) {
    const float t = phase / 0.25f;
    return 1 - (1 - t) * (1 - t);
  }
  if (phase < 0.4f) return 1;
  if (phase < 0.75f) return 0.5f * (1 + std::cos(3.14159265f * (phase - 0.4f) / 0.35f));
  return 0;
}

void HintHandMotion::OnEnable() {
  if (auto* rt = gameObject()->GetComponent<plat::RectTransform>()) {
    rest_ = rt->anchoredPosition();
    hasRest_ = true;
  }
}

void HintHandMotion::OnDisable() {
  if (!hasRest_) return;
  if (auto* rt = gameObject()->GetComponent<plat::RectTransform>()) rt->SetAnchoredPosition(rest_);
  transform().SetLocalScale(plat::Vec3(1));
}

void HintHandMotion::Update() {
  // The wheel of fortune opens over the level start with the level hidden: a hand pointing at
  // the car that is not there would only cover the wheel.
  const M_WheelOfFortune* wheel = M_WheelOfFortune::I();
  if (auto* image = GetComponent<plat::UiImage>()) image->SetEnabled(!(wheel && wheel->IsActive));
  auto* rt = gameObject()->GetComponent<plat::RectTransform>();
  if (!rt || !hasRest_ || period <= 0) return;
  const float press = PressAt(plat::Time::unscaledTime() / period);
  rt->SetAnchoredPosition(rest_ - plat::Vec2(0, dip * press));
  const float s = 1 + (squeeze - 1) * press;
  transform().SetLocalScale(plat::Vec3(s, s, 1));
}

void HintHandMotion::Fields(plat::FieldVisitor& f) {
  f("period", period);
  f("dip", dip);
  f("squeeze", squeeze);
}
