// The vehicle registry and the bindings: single objects stay single, players bind to vehicles,
// the registry finds, spawns, cycles and resets cars, and the scene menu drives it.
#include "platform/core/scene.h"
#include "platform/math/rotation.h"
#include "platform/input/input.h"
#include "platform/resources/scene_manager.h"
#include "platform/ui/button.h"
#include "presets_fixture.h"
#include "vehicle/car_controller.h"
#include "vehicle/game_controller.h"
#include "vehicle/ground_detection.h"
#include "vehicle/initialize_player.h"
#include "vehicle/menu.h"
#include "vehicle/player_controller.h"

namespace presets_test {
namespace {

// Counts AwakeSingleton() calls, which lets the tests tell an instance that took the slot from a
// duplicate that was turned away.
class SoloA : public Singleton<SoloA> {
  PLAT_COMPONENT(SoloA)
 public:
  int awakened = 0;
  void AwakeSingleton() override { ++awakened; }
};

// A second, unrelated class, needed to show that Instance() is kept per class and not shared
// through the Singleton template.
class SoloB : public Singleton<SoloB> {
  PLAT_COMPONENT(SoloB)
};

using SingletonTest = PresetsTest;

// A duplicate is turned away in two stages. It is disabled as soon as it is added, without
// AwakeSingleton() being called, and its component is gone after the next frame.
TEST_F(SingletonTest, TheFirstStaysRegisteredAndASecondRemovesItsComponent) {
  plat::GameObject* first = engine.scene().CreateObject("First");
  auto* a = first->AddComponent<SoloA>();
  plat::GameObject* second = engine.scene().CreateObject("Second");
  auto* b = second->AddComponent<SoloA>();
  EXPECT_EQ(SoloA::Instance(), a);
  EXPECT_EQ(a->awakened, 1);
  EXPECT_EQ(b->awakened, 0);
  // Checked before the frame runs, while b still points to a live component; afterwards the test
  // asks the object instead of using b.
  EXPECT_FALSE(b->enabled());
  Frames(1);
  EXPECT_EQ(second->GetComponent<SoloA>(), nullptr);  // the component went, its object stays
  EXPECT_TRUE(second->IsAlive());
  EXPECT_EQ(SoloA::Instance(), a);
}

// Instance() reports null until a component is added; it does not create one. Adding SoloA must
// leave SoloB's slot null, which a slot shared by both classes would not.
TEST_F(SingletonTest, EachClassHasItsOwnSlotAndNothingIsCreatedOnAsking) {
  EXPECT_EQ(SoloB::Instance(), nullptr);
  auto* a = engine.scene().CreateObject("A")->AddComponent<SoloA>();
  EXPECT_EQ(SoloB::Instance(), nullptr);
  auto* b = engine.scene().CreateObject("B")->AddComponent<SoloB>();
  EXPECT_EQ(SoloA::Instance(), a);
  EXPECT_EQ(SoloB::Instance(), b);
}

// Once the registered instance is destroyed the slot is free again. The next component takes it
// and gets its own AwakeSingleton() call, so it is not treated as a duplicate of the dead one.
TEST_F(SingletonTest, ADestroyedInstanceCountsAsAbsent) {
  plat::GameObject* old = engine.scene().CreateObject("Old");
  old->AddComponent<SoloA>();
  engine.scene().Destroy(old);
  Frames(1);
  EXPECT_EQ(SoloA::Instance(), nullptr);
  auto* next = engine.scene().CreateObject("Next")->AddComponent<SoloA>();
  EXPECT_EQ(SoloA::Instance(), next);
  EXPECT_EQ(next->awakened, 1);
}

// The "dontDestroyOnLoad" field on the component ends up as a flag on its game object, and
// DestroySceneObjects() spares objects with that flag. Both objects are held through plat::Ref,
// which turns false when its object is destroyed, where a raw pointer would dangle.
TEST_F(SingletonTest, KeptAcrossLoadsWhenAsked) {
  plat::Ref<plat::GameObject> plain = engine.scene().CreateObject("Plain");
  plain->AddComponent<SoloB>();
  EXPECT_FALSE(plain->dontDestroyOnLoad());
  Json node = {{"name", "Keeper"}, {"components", {{{"type", "GroundDetection"}, {"dontDestroyOnLoad", true}}}}};
  plat::Ref<plat::GameObject> keeper = Spawn(node);
  EXPECT_TRUE(keeper->dontDestroyOnLoad());
  engine.scene().DestroySceneObjects();
  Frames(1);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(plain);
  EXPECT_EQ(SoloB::Instance(), nullptr);
}

// The same rule on a real component: the later GroundDetection is removed and the first keeps the
// slot.
TEST_F(SingletonTest, TwoGroundDetectionsKeepTheFirst) {
  auto* first = engine.scene().CreateObject("GD1")->AddComponent<GroundDetection>();
  plat::GameObject* second = engine.scene().CreateObject("GD2");
  second->AddComponent<GroundDetection>();
  Frames(1);
  EXPECT_EQ(GroundDetection::Instance(), first);
  EXPECT_EQ(second->GetComponent<GroundDetection>(), nullptr);
}

class BindingTest : public PresetsTest {
 protected:
  CarController* SpawnCar(const std::string& name) { return Spawn(CarNode(name))->GetComponent<CarController>(); }
};

// One binding is reused for a car, a plain vehicle and null, so each step also shows that nothing
// lingers from the step before.
TEST_F(BindingTest, InitializeBindsCarsAndOtherVehicles) {
  CarController* car = SpawnCar("Car");
  auto* binding = engine.scene().CreateObject("Rig")->AddComponent<InitializePlayer>();
  EXPECT_TRUE(binding->Initialize(car));
  EXPECT_EQ(binding->Vehicle.get(), car);
  EXPECT_EQ(binding->Car.get(), car);
  EXPECT_TRUE(binding->IsInitialized);

  Json vehicleOnly = CarNode("Cart");
  // Swaps the CarController at index 2 of CarNode for a plain VehicleController, reusing its wheel
  // paths.
  vehicleOnly["components"][2] = {{"type", "VehicleController"}, {"Wheels", vehicleOnly["components"][2]["Wheels"]},
                                  {"COM", "COM"}};
  auto* cart = Spawn(vehicleOnly)->GetComponent<VehicleController>();
  // Guards the premise: if the cart were a CarController, the null Car check below would prove
  // nothing.
  ASSERT_EQ(dynamic_cast<CarController*>(cart), nullptr);
  EXPECT_TRUE(binding->Initialize(cart));
  EXPECT_EQ(binding->Vehicle.get(), cart);
  // Vehicle takes any vehicle, while Car is set only for a CarController. It must be cleared here,
  // or the binding would go on pointing at the previous car.
  EXPECT_EQ(binding->Car.get(), nullptr);

  // A null vehicle makes Initialize() return false and also undoes the earlier binding.
  EXPECT_FALSE(binding->Initialize(nullptr));
  EXPECT_FALSE(binding->IsInitialized);
  EXPECT_EQ(binding->Vehicle.get(), nullptr);
}

// Setup() without a TargetVehicle leaves the binding uninitialized, so a later Setup() or
// Initialize() can still bind it.
TEST_F(BindingTest, SetupBindsToTheTargetOnlyWhenOneIsSet) {
  CarController* car = SpawnCar("Car");
  auto* binding = engine.scene().CreateObject("Driver")->AddComponent<InitializePlayer>();
  binding->Setup();
  EXPECT_FALSE(binding->IsInitialized);
  binding->TargetVehicle = car;
  binding->Setup();
  EXPECT_TRUE(binding->IsInitialized);
  EXPECT_EQ(binding->Car.get(), car);
}

TEST_F(BindingTest, PlayerControllerBindsItsListInOrderSkippingGapsAndItself) {
  CarController* car = SpawnCar("Car");
  plat::GameObject* o = engine.scene().CreateObject("Player");
  auto* player = o->AddComponent<PlayerController>();
  auto* rig = engine.scene().CreateObject("Rig", o)->AddComponent<InitializePlayer>();
  auto* dash = engine.scene().CreateObject("Dash", o)->AddComponent<InitializePlayer>();
  // The null stands for an unfilled entry and the third entry is the player itself. Both must be
  // passed over: calling Initialize() on itself from its own list would recurse.
  player->InitializeObjects = {rig, nullptr, player, dash};
  EXPECT_TRUE(player->Initialize(car));
  EXPECT_EQ(player->Car.get(), car);
  EXPECT_EQ(rig->Car.get(), car);
  EXPECT_EQ(dash->Car.get(), car);
}

// Initializing a player with null returns false, leaves the list untouched and destroys the
// player's object by the next frame. The log must stay empty, since having no vehicle is not
// treated as an error here.
TEST_F(BindingTest, PlayerControllerWithoutAVehicleRemovesItsObjectSilently) {
  plat::Ref<plat::GameObject> o = engine.scene().CreateObject("Player");
  auto* player = o->AddComponent<PlayerController>();
  auto* rig = engine.scene().CreateObject("Rig", o.get())->AddComponent<InitializePlayer>();
  player->InitializeObjects = {rig};
  EXPECT_FALSE(player->Initialize(nullptr));
  EXPECT_FALSE(rig->IsInitialized);
  Frames(1);
  EXPECT_FALSE(o);
  EXPECT_TRUE(plat::Log::Entries().empty());
}

// List entries in JSON are names of child objects, resolved to the InitializePlayer component on
// each child. Checking the owner's name at index 1 shows that the order of the list is kept.
TEST_F(BindingTest, PlayerControllerListComesFromItsTemplate) {
  Json node = {{"name", "Player"},
               {"components", {{{"type", "PlayerController"}, {"InitializeObjects", {"Rig", "Dash"}}}}},
               {"children",
                {{{"name", "Rig"}, {"components", {{{"type", "InitializePlayer"}}}}},
                 {{"name", "Dash"}, {"components", {{{"type", "InitializePlayer"}}}}}}}};
  auto* player = Spawn(node)->GetComponent<PlayerController>();
  ASSERT_EQ(player->InitializeObjects.size(), 2u);
  CarController* car = SpawnCar("Car");
  ASSERT_TRUE(player->Initialize(car));
  EXPECT_EQ(player->InitializeObjects[1]->Car.get(), car);
  EXPECT_EQ(player->InitializeObjects[1]->gameObject()->name(), "Dash");
}

// A content folder with two car templates, something that is not a car, and a player template
// whose controller binds a camera-rig stand-in.
class RegistryTest : public PresetsTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first: it creates the folder and makes it the content directory,
    // which the Write() calls depend on.
    PresetsTest::SetUp();
    Write("test/CarA", CarNode("CarA"));
    Write("test/CarB", CarNode("CarB"));
    Write("test/Sign", {{"name", "Sign"}, {"components", {{{"type", "BoxCollider"}}}}});
    Write("test/Player",
          {{"name", "Player"},
           {"components", {{{"type", "PlayerController"}, {"InitializeObjects", {"Rig"}}}}},
           {"children", {{{"name", "Rig"}, {"components", {{{"type", "InitializePlayer"}}}}}}}});
    // The sign comes first on purpose, so code that took the first listed template without
    // checking for a car would pick the wrong one.
    Settings({"test/Sign", "test/CarA", "test/CarB"});
  }
  // Rewrites the whole settings file and then resets, so a test can call it again to replace the
  // defaults from SetUp. It must be called before Registry(), which runs the frame in which the
  // registry reads them.
  void Settings(const Json& vehicles, const std::string& playerTemplate = "test/Player") {
    Write("settings/Settings",
          {{"GameSettings", {{"EnumMeasurementSystem", 0}, {"AvailableVehicles", vehicles}}},
           {"ResourcesSettings", {{"PlayerControllerTemplate", playerTemplate}, {"DefaultGroundDetection", ""}}},
           {"EditorHelperSettings", Json::object()}});
    B::Reset();
  }
  // Spawns directly from CarNode, not from a template file, so the name alone decides whether the
  // registry finds a matching template. Cars have to exist before Registry() is called to be
  // discovered.
  CarController* Car(const std::string& name, plat::Vec3 at = {0, 0, 0}) {
    plat::GameObject* o = Spawn(CarNode(name));
    o->transform().SetPosition(at);
    return o->GetComponent<CarController>();
  }
  // Adds the registry and runs one frame, after which its lists, player car and binding are filled
  // in. Tests that expect a failure look at ready() or the log after this call.
  GameController* Registry() {
    auto* gc = engine.scene().CreateObject("GameController")->AddComponent<GameController>();
    Frames(1);
    return gc;
  }
  // The player binding's stand-in camera rig.
  InitializePlayer* Rig(GameController& gc) {
    plat::GameObject* rig = gc.Player->gameObject()->FindChild("Rig");
    return rig ? rig->GetComponent<InitializePlayer>() : nullptr;
  }
};

// The first car found becomes the player car. Changing cars builds a new player object named after
// the car, instead of rebinding the old one, and the rig in its list follows along.
TEST_F(RegistryTest, TwoCarsCycleAndThePlayerFollows) {
  CarController* a = Car("CarA");
  CarController* b = Car("CarB", {6, 0, 0});
  GameController* gc = Registry();
  ASSERT_TRUE(gc->ready());
  ASSERT_EQ(gc->AllCars.size(), 2u);
  EXPECT_EQ(gc->PlayerCar.get(), a);
  EXPECT_EQ(gc->Player->Car.get(), a);
  EXPECT_EQ(Rig(*gc)->Car.get(), a);
  EXPECT_EQ(gc->Player->gameObject()->name(), "PlayerController_CarA");

  // Held as a Ref so that its destruction can be seen: the old binding is replaced at once but
  // disappears with the next frame.
  plat::Ref<plat::GameObject> firstBinding = gc->Player->gameObject();
  gc->SetNextCar();
  EXPECT_EQ(gc->PlayerCar.get(), b);
  EXPECT_EQ(gc->Player->Car.get(), b);
  EXPECT_EQ(Rig(*gc)->Car.get(), b);
  EXPECT_NE(gc->Player->gameObject(), firstBinding.get());
  EXPECT_EQ(gc->Player->gameObject()->name(), "PlayerController_CarB");
  Frames(1);
  EXPECT_FALSE(firstBinding);

  // From the last of two cars the selection wraps around to the first.
  gc->SetNextCar();
  EXPECT_EQ(gc->PlayerCar.get(), a);
  EXPECT_EQ(gc->Player->Car.get(), a);
}

// Template names are compared without the "(Clone)" suffix, so "CarB(Clone)" finds "test/CarB".
// VehicleTemplates runs parallel to AllVehicles: entry 0 belongs to the first vehicle found,
// whatever its place in AvailableVehicles.
TEST_F(RegistryTest, TemplatesAreFoundByNameInDiscoveryOrder) {
  Car("CarB(Clone)");
  Car("CarA");
  GameController* gc = Registry();
  ASSERT_EQ(gc->VehicleTemplates.size(), 2u);
  EXPECT_EQ(gc->AllVehicles[0]->gameObject()->name(), "CarB(Clone)");
  ASSERT_TRUE(gc->VehicleTemplates[0].asset);
  EXPECT_EQ(gc->VehicleTemplates[0].asset->path, "test/CarB");
  EXPECT_EQ(gc->VehicleTemplates[1].asset->path, "test/CarA");
}

TEST_F(RegistryTest, ResetPutsAFreshCopyTwoUnitsAboveWithTheOldRotation) {
  CarController* other = Car("CarB", {-8, 0, 0});
  CarController* old = Car("CarA", {5, 0, 3});
  GameController* gc = Registry();
  // The registry starts on CarB, the first car found. Writing PlayerCar alone would leave the
  // player bound to it; UpdateSelectedCar() moves the binding over.
  gc->PlayerCar = old;
  gc->UpdateSelectedCar();
  // Rolled over where it stands, with values changed since its template.
  const plat::Vec3 p(5, 0.4f, 3);
  const plat::Quat rolled = plat::math::FromEuler(0, 90, 180);
  old->transform().SetPosition(p);
  old->transform().SetRotation(rolled);
  // A value far from the template's 6000 shows where the new car's data came from.
  old->Engine.MaxRPM = 1;
  plat::Ref<plat::GameObject> oldBinding = gc->Player->gameObject();

  gc->TryResetCar();
  CarController* fresh = gc->PlayerCar.get();
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, old);
  EXPECT_EQ(fresh->gameObject()->name(), "CarA(Clone)");
  // The old car stood at (5, 0.4, 3), so the copy must appear at (5, 2.4, 3).
  EXPECT_NEAR(glm::distance(fresh->transform().position(), p + plat::Vec3(0, 2, 0)), 0, 1e-4);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(fresh->transform().rotation(), rolled)), 1, 1e-5);
  EXPECT_FLOAT_EQ(fresh->Engine.MaxRPM, 6000);  // from the template, not the wreck
  // The copy takes over the old car's slot in both lists instead of being appended, which keeps
  // the order for SetNextCar().
  EXPECT_EQ(gc->AllVehicles[1].get(), fresh);
  EXPECT_EQ(gc->AllCars[1].get(), fresh);
  EXPECT_EQ(gc->AllCars[0].get(), other);
  EXPECT_EQ(gc->Player->Car.get(), fresh);
  EXPECT_NE(gc->Player->gameObject(), oldBinding.get());
  EXPECT_EQ(gc->Player->gameObject()->name(), "PlayerController_CarA(Clone)");
  // Read before the frame runs, because old is still alive at this point and dangles afterwards.
  plat::Ref<plat::GameObject> wreck = old->gameObject();
  Frames(1);
  EXPECT_FALSE(wreck);
  EXPECT_FALSE(oldBinding);

  // The copy is found under its template again, so it resets too.
  gc->TryResetCar();
  EXPECT_NE(gc->PlayerCar.get(), fresh);
  EXPECT_EQ(gc->PlayerCar->gameObject()->name(), "CarA(Clone)");
}

// With no template named "Mystery", the registry falls back on a copy of the first scene vehicle.
// That copy outlives its original, so repeated resets keep working.
TEST_F(RegistryTest, AVehicleWithoutATemplateResetsToACopyOfTheFirstSceneVehicle) {
  plat::Ref<CarController> mystery = Car("Mystery");
  mystery->Engine.MaxRPM = 4321;
  Car("CarB", {6, 0, 0});
  GameController* gc = Registry();
  EXPECT_EQ(gc->PlayerCar.get(), mystery.get());
  ASSERT_EQ(gc->VehicleTemplates.size(), 2u);
  // The entry has no asset but still counts as a car, so it is not dropped from the parallel list.
  EXPECT_FALSE(gc->VehicleTemplates[0].asset);
  EXPECT_TRUE(gc->VehicleTemplates[0].IsCar());

  gc->TryResetCar();
  CarController* copy = gc->PlayerCar.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject()->name(), "Mystery(Clone)");
  // 4321 was set on the live car after spawning; the fixture's default of 6000 would mean the copy
  // was built from the JSON node.
  EXPECT_FLOAT_EQ(copy->Engine.MaxRPM, 4321);
  // The new car must be active, unlike the kept copy, which the search at the end of this test
  // must not find.
  EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
  Frames(1);
  EXPECT_FALSE(mystery);

  // The first vehicle is gone, yet its copy still stands in.
  gc->TryResetCar();
  ASSERT_NE(gc->PlayerCar.get(), nullptr);
  EXPECT_NE(gc->PlayerCar.get(), copy);
  EXPECT_FLOAT_EQ(gc->PlayerCar->Engine.MaxRPM, 4321);
  // The kept copy is not a vehicle of the scene.
  std::vector<CarController*> active;
  engine.scene().FindObjectsOfType(active);
  EXPECT_EQ(active.size(), 3u);  // CarB, the copy being destroyed this frame, the new copy
}

// With no vehicle in the scene, the registry spawns one itself: the first entry of
// AvailableVehicles that is a car. The object tagged "Respawn" becomes StartPosition, and the
// spawned car is listed, matched to its template and bound like any other.
TEST_F(RegistryTest, ASceneWithoutCarsSpawnsTheFirstCarTemplateAtTheRespawnPoint) {
  plat::GameObject* respawn = engine.scene().CreateObject("Start");
  respawn->SetTag("Respawn");
  respawn->transform().SetPosition({10, 1, -4});
  respawn->transform().SetRotation(plat::math::FromEuler(0, 45, 0));
  GameController* gc = Registry();
  CarController* car = gc->PlayerCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject()->name(), "CarA(Clone)");  // "test/Sign" is not a car
  EXPECT_EQ(gc->StartPosition.get(), respawn);
  EXPECT_EQ(gc->AllCars.size(), 1u);
  ASSERT_EQ(gc->AllVehicles.size(), 1u);
  EXPECT_EQ(gc->VehicleTemplates[0].asset->path, "test/CarA");
  EXPECT_EQ(gc->Player->Car.get(), car);
}

// A car as a scene lists it: its references are paths from the scene's root.
Json SceneCar(const std::string& name) {
  Json car = CarNode(name);
  Json& controller = car["components"][2];
  // Turns "Wheels/FL" into "CarB/Wheels/FL" when the car is named CarB, since the path now starts
  // one level higher.
  for (auto& wheel : controller["Wheels"]) wheel = name + "/" + wheel.get<std::string>();
  controller["COM"] = name + "/COM";
  return car;
}

// Listing the registry ahead of the cars checks that it does not look for vehicles before the
// whole scene has been built. CarB comes before CarA in the scene, so it is the player car.
TEST_F(RegistryTest, ASceneTemplateListingTheRegistryFirstStillFindsItsCars) {
  Json scene = {{"name", "Track"},
                {"children",
                 {{{"name", "GameController"}, {"components", {{{"type", "GameController"}}}}}, SceneCar("CarB"),
                  SceneCar("CarA")}}};
  plat::Resources::InstantiateScene(scene, "test/Track");
  Frames(1);
  GameController* gc = GameController::Instance();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->AllCars.size(), 2u);
  EXPECT_EQ(gc->PlayerCar->gameObject()->name(), "CarB");
  EXPECT_EQ(gc->PlayerCar->Wheels.size(), 4u);
  // The streamed message is evaluated only if the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(plat::Log::Entries().empty()) << plat::Log::Entries().front().message;
}

// A sign is the only template on offer, so nothing can be spawned. The registry logs the setting's
// name, stays not ready and keeps null references, and both calls below must cope with that.
TEST_F(RegistryTest, WithoutAnyCarTheRegistryReportsAndStaysCalm) {
  Settings({"test/Sign"});
  GameController* gc = Registry();
  EXPECT_FALSE(gc->ready());
  EXPECT_TRUE(LogHas("AvailableVehicles"));
  EXPECT_FALSE(gc->PlayerCar);
  EXPECT_FALSE(gc->Player);
  // Clears the start-up report, so the "No car" text can come only from SetNextCar().
  plat::Log::ClearEntries();
  gc->SetNextCar();
  EXPECT_TRUE(LogHas("No car"));
  gc->TryResetCar();
  EXPECT_FALSE(gc->PlayerCar);
}

// A path that does not load leaves Player null and logs the problem; the car itself is present, so
// the missing template is the sole cause.
TEST_F(RegistryTest, AMissingPlayerTemplateIsReported) {
  Settings({"test/CarA"}, "test/NoSuchPlayer");
  Car("CarA");
  GameController* gc = Registry();
  EXPECT_FALSE(gc->Player);
  EXPECT_TRUE(LogHas("player controller template"));
}

// The later registry is removed by the next frame. Finding a single PlayerController shows that it
// did not set up a player of its own before going.
TEST_F(RegistryTest, ASecondRegistryStandsDown) {
  Car("CarA");
  GameController* first = Registry();
  plat::Ref<GameController> second = engine.scene().CreateObject("GameController2")->AddComponent<GameController>();
  Frames(1);
  EXPECT_EQ(GameController::Instance(), first);
  EXPECT_FALSE(second);
  std::vector<PlayerController*> players;
  engine.scene().FindObjectsOfType(players);
  EXPECT_EQ(players.size(), 1u);
}

TEST_F(RegistryTest, MenuKeysDriveTheRegistryAndThePanels) {
  Car("CarA");
  Car("CarB", {6, 0, 0});
  GameController* gc = Registry();
  plat::GameObject* main = engine.scene().CreateObject("Main");
  plat::GameObject* help = engine.scene().CreateObject("Help");
  // Created detached so that the fields are in place before the menu joins the scene. Attach() is
  // what hides the main panel, and by then MainParent has to be set.
  plat::GameObject* o = engine.scene().CreateDetached("Menu");
  auto* menu = o->AddComponent<Menu>();
  menu->CanHideMainMenu = true;
  menu->MainParent = main;
  menu->HelpUIParent = help;
  engine.scene().Attach(o);
  EXPECT_FALSE(main->activeSelf());  // hidden at creation

  // Input is reset on both sides of the key event, so each call counts as a fresh press and
  // nothing carries over to the next. Update() is called directly, so no engine frame runs in
  // between.
  auto press = [&](plat::Key key) {
    plat::Input::Reset();
    plat::Input::FeedKey(key, true);
    menu->Update();
    plat::Input::Reset();
  };
  press(plat::Key::N);
  EXPECT_EQ(gc->PlayerCar->gameObject()->name(), "CarB");
  // N must have moved the selection to CarB before F2 resets that car; the "(Clone)" name then
  // tells a reset from another change of car.
  CarController* before = gc->PlayerCar.get();
  press(plat::Key::F2);
  EXPECT_NE(gc->PlayerCar.get(), before);
  EXPECT_EQ(gc->PlayerCar->gameObject()->name(), "CarB(Clone)");
  press(plat::Key::F1);
  EXPECT_FALSE(help->activeSelf());
  press(plat::Key::Escape);
  EXPECT_TRUE(main->activeSelf());

  // The main panel is showing now, so a second Escape would hide it if the flag were ignored.
  menu->CanHideMainMenu = false;
  press(plat::Key::Escape);
  EXPECT_TRUE(main->activeSelf());
}

// Counts scene builds to see which scene was loaded and how often. No full engine frame is needed:
// clicks and keys are sent by hand, and SceneManager::Update() carries out the load.
TEST_F(RegistryTest, MenuButtonsLoadScenesByNameAndF3ReloadsTheActiveOne) {
  Write("test/Garage", {{"name", "Garage"}});
  Write("scenes/Track", {{"name", "Track"}});
  int garageBuilds = 0, trackBuilds = 0;
  plat::SceneManager::SetScenes({{"test/Garage", [&](plat::Scene&) { ++garageBuilds; }},
                                 {"scenes/Track", [&](plat::Scene&) { ++trackBuilds; }}});
  // A scene is found by the last part of its path or by the full path, so "Track" matches
  // "scenes/Track" at index 1; -1 means no match.
  EXPECT_EQ(plat::SceneManager::SceneIndexByName("Track"), 1);
  EXPECT_EQ(plat::SceneManager::SceneIndexByName("test/Garage"), 0);
  EXPECT_EQ(plat::SceneManager::SceneIndexByName("Nowhere"), -1);

  // The two entries use both accepted forms of "Scene": a plain name and an object with
  // "SceneName".
  Json node = {{"name", "Menu"},
               {"components", {{{"type", "Menu"}, {"ButtonScenes", {{{"Btn", "ToTrack"}, {"Scene", "Track"}},
                                                                    {{"Btn", "ToNowhere"}, {"Scene", {{"SceneName", "Nowhere"}}}}}}}}},
               {"children",
                {{{"name", "ToTrack"}, {"components", {{{"type", "Button"}}}}},
                 {{"name", "ToNowhere"}, {"components", {{{"type", "Button"}}}}}}}};
  plat::GameObject* menu = Spawn(node);
  auto* toTrack = menu->FindChild("ToTrack")->GetComponent<plat::Button>();
  auto* toNowhere = menu->FindChild("ToNowhere")->GetComponent<plat::Button>();
  // An unknown name is reported when its button is clicked and requests no load, which is why the
  // count below is exactly one.
  toNowhere->onClick.Invoke();
  EXPECT_TRUE(LogHas("No scene named \"Nowhere\""));
  toTrack->onClick.Invoke();
  plat::SceneManager::Update();
  EXPECT_EQ(trackBuilds, 1);
  EXPECT_EQ(plat::SceneManager::activeSceneIndex(), 1);

  // This menu has no buttons configured, so F3 has to go by the active scene index, 1 at this
  // point. Track is built a second time while Garage stays at zero.
  plat::GameObject* again = engine.scene().CreateObject("Menu");
  auto* m = again->AddComponent<Menu>();
  plat::Input::Reset();
  plat::Input::FeedKey(plat::Key::F3, true);
  m->Update();
  plat::Input::Reset();
  plat::SceneManager::Update();
  EXPECT_EQ(trackBuilds, 2);
  EXPECT_EQ(garageBuilds, 0);
  // The scene builders capture this test's local counters by reference, so the manager must let go
  // of them before the function returns.
  plat::SceneManager::Reset();
}

}  // namespace
}  // namespace presets_test
