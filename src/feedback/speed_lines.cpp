#include "feedback/speed_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "bonus/m_nitro.h"
#include "drivers/user_input.h"
#include "vehicle/vehicle_controller.h"

PLAT_REGISTER_COMPONENT(SpeedLines);

float SpeedLines::Strength(float speed, float topSpeed, float fromShare, float fullShare) {
  if (!(topSpeed > 0) || !(fullShare > fromShare) || !(speed > 0)) return 0;
  return std::clamp((speed / topSpeed - fromShare) / (fullShare - fromShare), 0.0f, 1.0f);
}

float SpeedLines::TopSpeedOf(const plat::GameObject& car) {
  // The speed the driver holds the car at: the controller's MaxSpeed is the dashboard's scale,
  // well above what any car reaches.
  if (auto* input = car.GetComponent<UserInput>()) return input->maxSpeed;
  return 0;
}

void SpeedLines::Update() {
  float target = 0;
  if (M_Level* level = M_Level::I())
    if (plat::GameObject* car = level->CurrentCar.get())
      if (auto* controller = car->GetComponent<VehicleController>())
        target = Strength(controller->CurrentSpeed(), TopSpeedOf(*car), FromShare, FullShare);
  // The burning nitro rushes at full strength whatever the speed it has reached so far.
  if (M_Nitro::FlamesShown()) target = 1;
  // Ease towards the target so a bump in speed does not flicker the lines.
  const float dt = plat::Time::deltaTime();
  strength_ += (target - strength_) * std::min(1.0f, dt * 6.0f);
  clock_ += dt;
}

float SpeedLines::EdgeDistance(plat::Vec2 half, plat::Vec2 dir) {
  const float x = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : std::numeric_limits<float>::max();
  const float y = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : std::numeric_limits<float>::max();
  return std::min(x, y);
}

void SpeedLines::Populate(plat::UiDrawList& list, const plat::UiDrawContext& ctx) {
  if (strength_ < 0.01f) return;
  const plat::Vec2 centre = ctx.rect.center();
  const plat::Vec2 half = ctx.rect.size * 0.5f;
  for (int i = 0; i < kLines; ++i) {
    // A fixed angle per line (golden-ratio spread) and its own loop speed and phase.
    const float angle = float(i) * 2.39996323f;
    const float speed = 1.6f + float((i * 7) % 5) * 0.35f;
    const float phase = std::fmod(clock_ * speed + float(i) * 0.618f, 1.0f);
    const plat::Vec2 dir(std::cos(angle), std::sin(angle));
    // From just past the screen's edge in this direction inwards, and only in the outer part
    // of the way to the middle: the car stays clear. Measured to the edge, not the corner, so
    // the long sides of a portrait screen get their streaks too.
    const float edge = EdgeDistance(half, dir);
    const float outer = edge * (1.08f - 0.3f * phase);
    const float inner = std::max(edge * 0.5f, outer - Length);
    const plat::Vec2 side(-dir.y, dir.x);
    const plat::Vec2 a = centre + dir * outer + side * Width, b = centre + dir * outer - side * Width;
    const plat::Vec2 tip = centre + dir * inner;
    plat::Color c = finalColor(ctx.alpha);
    // Bright as it enters from the edge, fading as it rushes in.
    c.a *= strength_ * std::sqrt(1 - phase) * 0.85f;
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
