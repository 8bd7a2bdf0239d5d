/*
 * Sets the engine source's pitch from the car's revolutions, on top of what the base class does
 * for a vehicle. Start narrows the base's Vehicle to a CarController and keeps it in Car; Update
 * reads that reference every frame and leaves the pitch alone when the car or the source is
 * absent.
 */
#include "feedback/car_sfx.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/math/scalar.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(CarSFX);

void CarSFX::Start() {
  VehicleSFX::Start();
  if (!enabled()) return;
  CarController* car = dynamic_cast<CarController*>(Vehicle.get());
  if (!car) {
    plat::Log::Error(gameObject()->name(), "CarSFX without CarController in parent");
    SetEnabled(false);
    return;
  }
  Car = car;
  plat::AudioSource* engine = EngineSource.get();
  if (!engine) {
    plat::Log::Warning(gameObject()->name(), "CarSFX has no EngineSource: the engine is silent");
  } else if (!engine->clip) {
    plat::Log::Warning(gameObject()->name(), "CarSFX's EngineSource has no clip: the engine is silent");
  }
}

float CarSFX::EnginePitch(float rpm, float minRpm, float maxRpm) const {
  const float range = maxRpm - minRpm;
  // An empty or negative range rests the pitch at MinPitch instead of dividing by zero. With the
  // default pitches, 3500 rpm between 1000 and 6000 gives k = 0.5 and pitch 1.0.
  const float k = range > 0 ? plat::math::Clamp((rpm - minRpm) / range, 0.0f, 1.0f) : 0.0f;
  return MinPitch + (MaxPitch - MinPitch) * k;
}

void CarSFX::Update() {
  VehicleSFX::Update();
  CarController* car = Car.get();
  plat::AudioSource* engine = EngineSource.get();
  if (!car || !engine) return;
  engine->pitch = EnginePitch(car->EngineRPM, car->Engine.MinRPM, car->Engine.MaxRPM);
}

void CarSFX::Fields(plat::FieldVisitor& f) {
  VehicleSFX::Fields(f);
  f("EngineSource", EngineSource);
  f("MinPitch", MinPitch);
  f("MaxPitch", MaxPitch);
}
