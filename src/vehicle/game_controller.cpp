/*
 * Keeps a scene's vehicles, their templates and the player's binding in step. Start collects the
 * vehicles, spawns a car if there is none, then finds a template per vehicle and binds the player;
 * each stage reads what the one before it filled. AllVehicles and VehicleTemplates are parallel
 * lists, so a reset swaps the new car into the old one's slot instead of removing and appending.
 * Switching and resetting both end in UpdateSelectedCar, which decides whether the existing
 * binding can stay.
 */
#include "vehicle/game_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/rotation.h"
#include "platform/resources/resources.h"
#include "vehicle/car_controller.h"
#include "vehicle/game_settings.h"
#include "vehicle/initialize_player.h"

PLAT_REGISTER_COMPONENT(GameController);

namespace {
constexpr const char* kCarTypes[] = {"CarController", "TruckController"};

// "cars/van" gives "van"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compares addresses. A null item is answered with -1 at once, since it would otherwise match a
// list entry whose object is gone.
template <class T, class U>
int IndexOf(const std::vector<plat::Ref<T>>& list, const U* item) {
  if (!item) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == item) return int(i);
  }
  return -1;
}

plat::Scene& CurrentScene() { return *plat::Scene::Current(); }
}  // namespace

// An asset is judged by the component types listed on its root, without instantiating it; a
// snapshot is asked for the component itself. With neither source the answer is false, so a failed
// load can be tested directly.
bool VehicleTemplate::IsCar() const {
  if (asset) {
    auto it = asset->root.find("components");
    if (it == asset->root.end() || !it->is_array()) return false;
    for (const auto& c : *it) {
      const std::string type = c.value("type", "");
      if (std::find(std::begin(kCarTypes), std::end(kCarTypes), type) != std::end(kCarTypes)) return true;
    }
    return false;
  }
  plat::GameObject* o = snapshot.get();
  return o && o->GetComponent<CarController>();
}

// The asset's own "name" entry wins; without one, the last part of its path serves.
std::string VehicleTemplate::Name() const {
  if (asset) return asset->root.value("name", LastSegment(asset->path));
  plat::GameObject* o = snapshot.get();
  return o ? o->name() : std::string();
}

plat::GameObject* VehicleTemplate::Instantiate(const plat::Vec3& position, const plat::Quat& rotation) const {
  plat::GameObject* copy = nullptr;
  if (asset) {
    copy = plat::Resources::Instantiate(*asset, position, rotation);
  } else if (plat::GameObject* o = snapshot.get()) {
    copy = CurrentScene().Clone(o);
    if (copy) {
      copy->transform().SetPosition(position);
      copy->transform().SetRotation(rotation);
    }
  }
  // The suffix leaves the template's name inside the object's name, which is how TemplateFor later
  // recognises a car spawned here.
  if (copy) copy->SetName(Name() + "(Clone)");
  return copy;
}

void GameController::Start() {
  if (!IsRegisteredInstance()) return;
  // Has to be settled before SpawnPlayerCar, which reads the position and rotation from it.
  if (!StartPosition) {
    std::vector<plat::GameObject*> tagged;
    CurrentScene().FindWithTag(kRespawnTag, tagged);
    if (!tagged.empty()) StartPosition = tagged.front();
  }
  CollectVehicles();
  if (PlayerCar || !AllCars.empty()) {
    if (!PlayerCar) PlayerCar = AllCars.front();
  } else if (!SpawnPlayerCar()) {
    return;
  }
  // Runs after a possible spawn, so the spawned car gets a template entry too and can be reset
  // later.
  FindTemplates();
  UpdateSelectedCar();
  // Tells that the lists are filled; it is set even if binding the player failed.
  ready_ = true;
}

// AllVehicles is replaced, whereas AllCars is only added to: cars already listed keep their place
// and are not entered twice.
void GameController::CollectVehicles() {
  std::vector<VehicleController*> vehicles;
  CurrentScene().FindObjectsOfType(vehicles);
  AllVehicles.assign(vehicles.begin(), vehicles.end());
  std::vector<CarController*> cars;
  CurrentScene().FindObjectsOfType(cars);
  for (CarController* car : cars) {
    if (IndexOf(AllCars, car) < 0) AllCars.emplace_back(car);
  }
}

// Takes the first entry of AvailableVehicles that is a car; entries that fail to load or are other
// vehicles are passed over. The new car joins both lists, as CollectVehicles has already run.
bool GameController::SpawnPlayerCar() {
  const GameSettings* settings = B::GameSettings();
  VehicleTemplate source;
  if (settings) {
    for (const std::string& path : settings->AvailableVehicles) {
      VehicleTemplate candidate{plat::Resources::Load(path), {}};
      if (candidate.IsCar()) {
        source = candidate;
        break;
      }
    }
  }
  if (!source.asset) {
    plat::Log::Error(name(), "The scene has no car and the balance settings' AvailableVehicles list none");
    return false;
  }
  plat::Vec3 position(0);
  plat::Quat rotation = plat::math::Identity();
  if (plat::GameObject* start = StartPosition.get()) {
    position = start->transform().position();
    rotation = start->transform().rotation();
  } else {
    plat::Log::Warning(name(), "No start position (an object tagged \"Respawn\"); the car starts at the origin");
  }
  CarController* car = InstantiateCar(source, position, rotation);
  if (!car) return false;
  PlayerCar = car;
  AllVehicles.emplace_back(car);
  AllCars.emplace_back(car);
  return true;
}

void GameController::FindTemplates() {
  VehicleTemplates.clear();
  for (const auto& vehicle : AllVehicles) {
    VehicleController* v = vehicle.get();
    // A vehicle that is gone still gets an empty entry, otherwise every later template would shift
    // to the wrong vehicle.
    VehicleTemplates.push_back(v ? TemplateFor(*v) : VehicleTemplate{});
  }
}

// Tries the templates in list order and returns the first whose name occurs in the vehicle's name,
// so "Van" fits "Van(Clone)". Vehicles without a match share one snapshot, made on the first such
// call. AllVehicles has at least one entry here, because FindTemplates calls this while walking
// that list.
VehicleTemplate GameController::TemplateFor(const VehicleController& vehicle) {
  if (const GameSettings* settings = B::GameSettings()) {
    for (const std::string& path : settings->AvailableVehicles) {
      VehicleTemplate candidate{plat::Resources::Load(path), {}};
      if (!candidate.asset) continue;
      // Instances carry their template's name plus a suffix.
      if (vehicle.gameObject()->name().find(candidate.Name()) != std::string::npos) return candidate;
    }
  }
  // No template matches: the scene's first vehicle stands in, as it is now. A copy is kept
  // inactive so it survives the vehicle itself (which a reset destroys).
  if (!snapshotHolder_) {
    plat::GameObject* holder = CurrentScene().CreateObject("GameController templates", gameObject());
    holder->SetActive(false);
    snapshotHolder_ = holder;
    if (VehicleController* first = AllVehicles.front().get()) {
      CurrentScene().Clone(first->gameObject(), holder);
    }
  }
  VehicleTemplate standIn;
  if (!snapshotHolder_->children().empty()) standIn.snapshot = snapshotHolder_->children().front();
  return standIn;
}

// The pointer leads into VehicleTemplates and is invalid once FindTemplates refills the list.
const VehicleTemplate* GameController::FirstCarTemplate() const {
  for (const auto& t : VehicleTemplates) {
    if (t.IsCar()) return &t;
  }
  return nullptr;
}

CarController* GameController::InstantiateCar(const VehicleTemplate& source, const plat::Vec3& position,
                                              const plat::Quat& rotation) {
  plat::GameObject* copy = source.Instantiate(position, rotation);
  if (!copy) {
    plat::Log::Error(name(), "Vehicle template \"" + source.Name() + "\" could not be instantiated");
    return nullptr;
  }
  auto* car = copy->GetComponent<CarController>();
  if (!car) {
    plat::Log::Error(name(), "Vehicle template \"" + source.Name() + "\" is not a car");
    // The copy is removed so that no stray object stays behind; car is null here, so callers see
    // the same result as for a failed copy.
    CurrentScene().Destroy(copy);
  }
  return car;
}

void GameController::SetNextCar() {
  const int count = int(AllCars.size());
  if (count == 0) {
    plat::Log::Warning(name(), "No car to switch to");
    return;
  }
  // A PlayerCar missing from the list gives -1 + 1 = 0, the first car. With three cars, the last
  // one gives 2 + 1 = 3, which the remainder wraps to 0.
  int i = PlayerCar ? IndexOf(AllCars, PlayerCar.get()) + 1 : 1;
  i = ((i % count) + count) % count;
  PlayerCar = AllCars[i];
  UpdateSelectedCar();
}

// The fresh car is made before the old one is touched, so a failure leaves the player with the car
// there was. Only then do the list slots change over and the old object go.
void GameController::TryResetCar() {
  plat::Vec3 position(0);
  plat::Quat rotation = plat::math::Identity();
  if (CarController* old = PlayerCar.get()) {
    position = old->transform().position();
    rotation = old->transform().rotation();
    const int k = IndexOf(AllVehicles, static_cast<VehicleController*>(old));
    const VehicleTemplate* source = nullptr;
    // The index found in AllVehicles is valid for VehicleTemplates as well, as both lists keep the
    // same order.
    if (k >= 0 && k < int(VehicleTemplates.size())) {
      source = &VehicleTemplates[k];
    } else {
      plat::Log::Warning(name(), "The player's car is not registered; resetting with the first car template");
      source = FirstCarTemplate();
    }
    CarController* fresh = source ? InstantiateCar(*source, position + plat::Vec3(0, 2, 0), rotation) : nullptr;
    if (!fresh) return;
    if (k >= 0) AllVehicles[k] = fresh;
    if (int c = IndexOf(AllCars, old); c >= 0) AllCars[c] = fresh;
    CurrentScene().Destroy(old->gameObject());
    PlayerCar = fresh;
  } else {
    if (plat::GameObject* start = StartPosition.get()) {
      position = start->transform().position();
      rotation = start->transform().rotation();
    }
    const VehicleTemplate* source = FirstCarTemplate();
    CarController* fresh = source ? InstantiateCar(*source, position + plat::Vec3(0, 2, 0), rotation) : nullptr;
    if (!fresh) {
      plat::Log::Error(name(), "No car template to spawn the player's car from");
      return;
    }
    PlayerCar = fresh;
  }
  UpdateSelectedCar();
}

plat::GameObject* GameController::MakePlayerBinding() {
  const ResourcesSettings* resources = B::ResourcesSettings();
  plat::TemplatePtr t = resources ? plat::Resources::Load(resources->PlayerControllerTemplate) : nullptr;
  if (!t) {
    plat::Log::Error(name(), "The player controller template of the balance settings is not available");
    return nullptr;
  }
  plat::GameObject* binding = plat::Resources::Instantiate(*t);
  // The binding must sit on the template's root; a copy without it is destroyed again rather than
  // left in the scene.
  if (!binding->GetComponent<InitializePlayer>()) {
    plat::Log::Error(name(), "Template \"" + t->path + "\" has no player binding on its root");
    CurrentScene().Destroy(binding);
    return nullptr;
  }
  return binding;
}

// A binding made for another car is thrown away, while one for the same car is kept and
// initialized again.
void GameController::UpdateSelectedCar() {
  CarController* car = PlayerCar.get();
  if (InitializePlayer* player = Player.get(); player && player->Car.get() != car) {
    CurrentScene().Destroy(player->gameObject());
    // Cleared by hand so that the next check makes a new binding within this same call.
    Player.reset();
  }
  if (!Player) {
    plat::GameObject* binding = MakePlayerBinding();
    if (!binding) return;
    Player = binding->GetComponent<InitializePlayer>();
  }
  if (!Player->Initialize(car)) return;
  Player->gameObject()->SetName("PlayerController_" + car->gameObject()->name());
  plat::Log::Info("Player for " + car->gameObject()->name() + " is initialized");
}

// The vehicle and template lists are left out, since Start builds them from the scene.
void GameController::Fields(plat::FieldVisitor& f) {
  Singleton<GameController>::Fields(f);
  f("StartPosition", StartPosition);
  f("Player", Player);
  f("PlayerCar", PlayerCar);
}
