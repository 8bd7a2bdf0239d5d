#pragma once
// The driving dashboard of the player's car: the speed in the game settings' unit, the gear
// ("R", "N" or its number), a tachometer needle and fill bar, and the colour of the revolutions
// (low, medium, close to the cut-off) blended onto the gear label, its circle and the needle.
// It does nothing until it is initialised with the player's vehicle; with FollowPlayerCar set it
// initialises itself with the level's car whenever that car changes.
#include <string>

#include "platform/core/coroutine.h"
#include "platform/math/types.h"
#include "vehicle/initialize_player.h"

namespace plat {
class Text;
class UiImage;
}  // namespace plat

enum class RpmState { Low = 0, Medium = 1, High = 2 };

class CarStateUI : public InitializePlayer {
  PLAT_COMPONENT(CarStateUI)
 public:
  static constexpr const char* NeutralGear = "N";
  static constexpr const char* RearGear = "R";

  float UpdateSpeedTime = 0;
  plat::Ref<plat::Text> CurrentSpeedText;
  plat::Ref<plat::Text> CurrentGearText;
  plat::Ref<plat::Text> MeasurementUnits;
  plat::Ref<plat::UiImage> GearCircleImage;
  plat::Ref<plat::UiImage> ArrowImage;
  plat::Ref<plat::GameObject> ArrowRotateTransform;
  float ZeroRpmArrowAngle = 0;
  float MaxRpmArrowAnle = 0;
  plat::Ref<plat::UiImage> FillTachometrImage;
  float ZeroRpmFill = 0;
  float MaxRpmFill = 0;
  plat::Color LowRpmColor{1, 1, 1, 1};
  plat::Color MediumRpmColor{1, 1, 1, 1};
  plat::Color HighRpmColor{1, 1, 1, 1};
  float ChangeColorSpeed = 10;
  bool FollowPlayerCar = false;

  int CurrentGear = 0;
  float UpdateSpeedTimer = 0;
  RpmState CurrentRpmState = RpmState::Low;

  // The speed as shown: whole km/h or mph, halves to even.
  static int ShownSpeed(float metresPerSecond, bool miles);
  static std::string GearLabel(int gear);
  static RpmState StateFor(float rpm, float cutOffRpm);

  void Awake() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void FollowLevelCar();
  void RefreshSpeed();
  void RefreshGear();
  void RefreshTachometer();
  void RefreshColors();
  plat::Color ColorOf(RpmState state) const;
  plat::Coroutine DoSetColor(plat::Color targetColor);
  void ApplyColor(const plat::Color& c);

  bool miles_ = false;
  plat::CoroutineHandle blend_;
};
