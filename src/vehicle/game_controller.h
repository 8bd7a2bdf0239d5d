#pragma once
// The registry of a scene's vehicles. On its first frame it takes the cars of the scene (or
// spawns the player's car from the balance settings' vehicles at the "Respawn" point), finds the
// template of every vehicle and binds a player controller to the player's car. SetNextCar() moves
// the player to the next car; TryResetCar() replaces a wrecked car with a fresh copy where it
// stands. The game's levels do not use it: the level creation binds its car itself.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/resources/template.h"
#include "vehicle/singleton.h"

class CarController;
class InitializePlayer;
class VehicleController;

// Where a fresh copy of a vehicle comes from: a template of the balance settings, or, for a
// vehicle that matches none, a copy of the scene's first vehicle as it was when the registry
// started (kept inactive, so resetting that vehicle still works after it is gone).
struct VehicleTemplate {
  plat::TemplatePtr asset;
  plat::Ref<plat::GameObject> snapshot;

  bool IsCar() const;
  std::string Name() const;
  // A new active copy at the top level, named "<name>(Clone)"; null when there is no source.
  plat::GameObject* Instantiate(const plat::Vec3& position, const plat::Quat& rotation) const;
};

class GameController : public Singleton<GameController> {
  PLAT_COMPONENT(GameController)
 public:
  static constexpr const char* kRespawnTag = "Respawn";

  // Spawn point; the object tagged "Respawn" when not set.
  plat::Ref<plat::GameObject> StartPosition;
  // The player binding (a PlayerController made from the balance settings' template).
  plat::Ref<InitializePlayer> Player;
  std::vector<plat::Ref<CarController>> AllCars;
  std::vector<plat::Ref<VehicleController>> AllVehicles;
  plat::Ref<CarController> PlayerCar;
  // VehicleTemplates[i] is the template of AllVehicles[i].
  std::vector<VehicleTemplate> VehicleTemplates;

  // Moves the player to the next car of AllCars, wrapping round.
  void SetNextCar();
  // Replaces the player's car with a fresh copy of its template 2 units above where it stands
  // (or spawns the first car template at the start without a car), then binds the player.
  void TryResetCar();
  // Binds the player binding to PlayerCar, making a new binding when the car changed.
  void UpdateSelectedCar();

  bool ready() const { return ready_; }

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void CollectVehicles();
  bool SpawnPlayerCar();
  void FindTemplates();
  VehicleTemplate TemplateFor(const VehicleController& vehicle);
  const VehicleTemplate* FirstCarTemplate() const;
  plat::GameObject* MakePlayerBinding();
  CarController* InstantiateCar(const VehicleTemplate& source, const plat::Vec3& position, const plat::Quat& rotation);
  plat::Ref<plat::GameObject> snapshotHolder_;
  bool ready_ = false;
};
