#include "feedback/speed_lines.h"

#include <algorithm>
#include <cmath>

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(SpeedLines);

float SpeedLines::Strength(float speed, float topSpeed, float fromShare, float fullShare) {
  if (!(topSpeed > 0) || !(fullShare > fromShare) || !(speed > 0)) return 0;
  return std::clamp((speed / topSpeed - fromShare) / (fullShare - fromShare), 0.0f, 1.0f);
}

void SpeedLines::Update() {
  float target = 0;
  if (M_Level* level = M_Level::I())
    if (plat::GameObject* car = level->CurrentCar.get())
      if (auto* controller = car->GetComponent<CarController>())
        target = Strength(controller->SpeedInHour(), controller->MaxSpeed, FromShare, FullShare);
  // Ease towards the target so a bump in speed does not flicker the lines.
  const float dt = plat::Time::deltaTime();
  strength_ += (target - strength_) * std::min(1.0f, dt * 6.0f);
  clock_ += dt;
}

void SpeedLines::Populate(plat::UiDrawList& list, const plat::UiDrawContext& ctx) {
  if (strength_ < 0.01f) return;
  const plat::Vec2 centre = ctx.rect.center();
  const plat::Vec2 half = ctx.rect.size * 0.5f;
  const float reach = std::sqrt(half.x * half.x + half.y * half.y);
  for (int i = 0; i < kLines; ++i) {
    // A fixed angle per line (golden-ratio spread) and its own loop speed and phase.
    const float angle = float(i) * 2.39996323f;
    const float speed = 1.6f + float((i * 7) % 5) * 0.35f;
    const float phase = std::fmod(clock_ * speed + float(i) * 0.618f, 1.0f);
    const plat::Vec2 dir(std::cos(angle), std::sin(angle));
    // From the screen's edge inwards, and only in its outer part: the car stays clear.
    const float outer = reach * (1.05f - 0.3f * phase);
    const float inner = std::max(reach * 0.55f, outer - Length);
    const plat::Vec2 side(-dir.y, dir.x);
    const plat::Vec2 a = centre + dir * outer + side * Width, b = centre + dir * outer - side * Width;
    const plat::Vec2 tip = centre + dir * inner;
    plat::Color c = finalColor(ctx.alpha);
    c.a *= strength_ * (1 - phase) * 0.8f;
    const glm::vec4 col(c.r, c.g, c.b, c.a);
    const glm::vec4 clear(c.r, c.g, c.b, 0);
    list.AddTriangle({ctx.ToScreen(a), {0, 0}, col}, {ctx.ToScreen(b), {0, 0}, col}, {ctx.ToScreen(tip), {0, 0}, clear},
                     nullptr, ctx.clip, ctx.scissor);
  }
}

void SpeedLines::Fields(plat::FieldVisitor& f) {
  Graphic::Fields(f);
  f("FromShare", FromShare);
  f("FullShare", FullShare);
  f("Length", Length);
  f("Width", Width);
}
