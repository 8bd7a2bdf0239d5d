/*
 * Shows the speed, gear and revolutions of a vehicle, redrawing each part only as often as it
 * needs. Update first follows the level's car if asked to, then refreshes the speed from Vehicle
 * and the rest from Car, both held by the base class. The last shown gear and revolution state are
 * remembered, so the gear text and the colour change only when those do. Colours are blended by
 * one coroutine at a time, whose handle is kept in blend_.
 */
#include "feedback/car_state_ui.h"

#include <cmath>

#include "flow/m_level.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "vehicle/car_controller.h"
#include "vehicle/game_settings.h"
#include "vehicle/vehicle_controller.h"

PLAT_REGISTER_COMPONENT(CarStateUI);

int CarStateUI::ShownSpeed(float metresPerSecond, bool miles) {
  // 10 m/s shows as 36 km/h or, from 22.37, as 22 mph.
  const float value = metresPerSecond * (miles ? 2.2369363f : 3.6f);
  return int(std::nearbyint(value));  // the default rounding mode rounds halves to even
}

std::string CarStateUI::GearLabel(int gear) {
  if (gear < 0) return RearGear;
  if (gear == 0) return NeutralGear;
  return std::to_string(gear);
}

// With a cut-off of 7000, above 6700 is High and above 5500 is Medium; exactly 6700 is still
// Medium. High must be tested first, since its values pass the Medium test too.
RpmState CarStateUI::StateFor(float rpm, float cutOffRpm) {
  if (rpm > cutOffRpm - 300) return RpmState::High;
  if (rpm > cutOffRpm - 1500) return RpmState::Medium;
  return RpmState::Low;
}

void CarStateUI::Awake() {
  // The unit is read once here, so a later change of the setting does not reach this dashboard.
  // Without settings it is km/h.
  const GameSettings* settings = B::GameSettings();
  miles_ = settings && settings->EnumMeasurementSystem == MeasurementSystem::Mile;
  if (plat::Text* units = MeasurementUnits.get()) units->SetText(miles_ ? "mph" : "kmh");
}

void CarStateUI::Update() {
  if (FollowPlayerCar) FollowLevelCar();
  if (!IsInitialized) return;
  RefreshSpeed();
  // The speed needs only Vehicle, but the three calls below use Car without checking it again.
  if (!Car) return;
  RefreshGear();
  RefreshTachometer();
  RefreshColors();
}

void CarStateUI::FollowLevelCar() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  VehicleController* vehicle = car ? car->GetComponent<VehicleController>() : nullptr;
  // When both pointers are null the first test sees no difference; the second still passes the
  // null to Initialize for as long as the dashboard counts as initialised.
  if (vehicle != Vehicle.get() || (IsInitialized && !vehicle)) Initialize(vehicle);
}

void CarStateUI::RefreshSpeed() {
  // With UpdateSpeedTime at 0 the timer never rises above 0, so the speed is rewritten every
  // frame. The timer restarts even if there was no label or vehicle to show.
  if (UpdateSpeedTimer <= 0) {
    VehicleController* vehicle = Vehicle.get();
    if (plat::Text* label = CurrentSpeedText.get(); label && vehicle) {
      label->SetText(std::to_string(ShownSpeed(vehicle->CurrentSpeed(), miles_)));
    }
    UpdateSpeedTimer = UpdateSpeedTime;
  } else {
    UpdateSpeedTimer -= plat::Time::deltaTime();
  }
}

void CarStateUI::RefreshGear() {
  // A gear change in progress counts as gear 0, so the label reads "N" between two gears.
  const int gear = Car->InChangeGear() ? 0 : Car->CurrentGear();
  if (gear == CurrentGear) return;
  CurrentGear = gear;
  if (plat::Text* label = CurrentGearText.get()) label->SetText(GearLabel(gear));
}

void CarStateUI::RefreshTachometer() {
  const float maxRpm = Car->Engine.MaxRPM;
  // The share is measured from 0 rpm, not from the idle speed: 3000 of 6000 puts needle and bar
  // halfway between their end values. A MaxRPM of 0 keeps both at their zero positions.
  const float k = maxRpm > 0 ? plat::math::Clamp(Car->EngineRPM / maxRpm, 0.0f, 1.0f) : 0.0f;
  if (plat::GameObject* arrow = ArrowRotateTransform.get()) {
    const float angle = ZeroRpmArrowAngle + (MaxRpmArrowAnle - ZeroRpmArrowAngle) * k;
    arrow->transform().SetLocalRotation(plat::math::FromEuler(0, 0, angle));
  }
  if (plat::UiImage* bar = FillTachometrImage.get()) bar->SetFillAmount(ZeroRpmFill + (MaxRpmFill - ZeroRpmFill) * k);
}

plat::Color CarStateUI::ColorOf(RpmState state) const {
  switch (state) {
    case RpmState::High:
      return HighRpmColor;
    case RpmState::Medium:
      return MediumRpmColor;
    default:
      return LowRpmColor;
  }
}

void CarStateUI::RefreshColors() {
  const RpmState state = StateFor(Car->EngineRPM, Car->Engine.CutOffRPM);
  // Without this return a new blend would start every frame and none would run its course.
  if (state == CurrentRpmState) return;
  CurrentRpmState = state;
  // Two blends running at once would both write the same three colours each frame.
  if (blend_.valid()) StopCoroutine(blend_);
  blend_ = StartCoroutine(DoSetColor(ColorOf(state)));
}

void CarStateUI::ApplyColor(const plat::Color& c) {
  if (plat::Text* label = CurrentGearText.get()) label->color = c;
  if (plat::UiImage* circle = GearCircleImage.get()) circle->color = c;
  if (plat::UiImage* arrow = ArrowImage.get()) arrow->color = c;
}

// Starts from the label's present colour, so a blend that replaces an unfinished one goes on
// without a jump. With no label the start equals the target and the circle and needle take it at
// once. At a ChangeColorSpeed of 10 the blend lasts about 0.1 seconds.
plat::Coroutine CarStateUI::DoSetColor(plat::Color targetColor) {
  float t = 0;
  plat::Text* label = CurrentGearText.get();
  const plat::Color start = label ? label->color : targetColor;
  while (t < 1) {
    t += plat::Time::deltaTime() * ChangeColorSpeed;
    const float k = plat::math::Clamp(t, 0.0f, 1.0f);
    ApplyColor({start.r + (targetColor.r - start.r) * k, start.g + (targetColor.g - start.g) * k,
                start.b + (targetColor.b - start.b) * k, start.a + (targetColor.a - start.a) * k});
    co_await plat::NextFrame{};
  }
  ApplyColor(targetColor);
  // Cleared so that RefreshColors does not stop a coroutine that has already ended.
  blend_ = {};
}

void CarStateUI::Fields(plat::FieldVisitor& f) {
  InitializePlayer::Fields(f);
  f("UpdateSpeedTime", UpdateSpeedTime);
  f("CurrentSpeedText", CurrentSpeedText);
  f("CurrentGearText", CurrentGearText);
  f("MeasurementUnits", MeasurementUnits);
  f("GearCircleImage", GearCircleImage);
  f("ArrowImage", ArrowImage);
  f("ArrowRotateTransform", ArrowRotateTransform);
  f("ZeroRpmArrowAngle", ZeroRpmArrowAngle);
  f("MaxRpmArrowAnle", MaxRpmArrowAnle);
  f("FillTachometrImage", FillTachometrImage);
  f("ZeroRpmFill", ZeroRpmFill);
  f("MaxRpmFill", MaxRpmFill);
  f("LowRpmColor", LowRpmColor);
  f("MediumRpmColor", MediumRpmColor);
  f("HighRpmColor", HighRpmColor);
  f("ChangeColorSpeed", ChangeColorSpeed);
  f("FollowPlayerCar", FollowPlayerCar);
}
