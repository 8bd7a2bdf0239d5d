#pragma once
// A car's sound: the vehicle sounds plus the engine, whose pitch follows the revolutions
// between MinPitch at the engine's lowest and MaxPitch at its highest. The engine source's
// clip and volume are the template's.
#include "feedback/vehicle_sfx.h"

class CarController;

class CarSFX : public VehicleSFX {
  PLAT_COMPONENT(CarSFX)
 public:
  plat::Ref<plat::AudioSource> EngineSource;
  float MinPitch = 0.5f;
  float MaxPitch = 1.5f;
  plat::Ref<CarController> Car;

  // The engine pitch at these revolutions.
  float EnginePitch(float rpm, float minRpm, float maxRpm) const;

  void Start() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;
};
