#pragma once
// A car's effects: the wheel effects plus a puff from each exhaust in every frame the engine
// works under load.
#include <vector>

#include "feedback/vehicle_vfx.h"

namespace plat {
class ParticleSystem;
}
class CarController;

class CarVFX : public VehicleVFX {
  PLAT_COMPONENT(CarVFX)
 public:
  // Engine load from which the exhausts puff.
  static constexpr float kPuffLoad = 0.1f;

  std::vector<plat::Ref<plat::ParticleSystem>> ExhaustParticles;
  plat::Ref<CarController> Car;

  void Awake() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;
};
