#include "flow/m_level.h"

#include "vehicle/car_settings.h"

#include <algorithm>
#include <cstdio>

#include "bonus/m_bonus_level.h"
#include "cameras/m_camera.h"
#include "drivers/car_template_check.h"
#include "ending/m_flags.h"
#include "economy/car_pictures.h"
#include "economy/m_coin.h"
#include "ending/m_wheel_of_fortune.h"
#include "economy/m_repair.h"
#include "economy/m_siluet.h"
#include "flow/handler_binding.h"
#include "flow/level_labels.h"
#include "flow/level_type_choice.h"
#include "flow/m_analytics.h"
#include "flow/m_debug.h"
#include "flow/m_game.h"
#include "flow/m_loading.h"
#include "flow/m_menu.h"
#include "flow/m_prefabs.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_registry.h"
#include "flow/player_record.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/resources/resources.h"
#include "platform/services/prefs_store.h"
#include "platform/services/waypoint_progress_tracker.h"
#include "platform/ui/text.h"
#include "settings/velko_localizer.h"
#include "vehicle/car_controller.h"
#include "vehicle/initialize_player.h"

PLAT_REGISTER_COMPONENT(M_Level);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Level>("CreateLevel", &M_Level::CreateLevel);
  BindManagerOperation<M_Level>("LevelNumberChange", &M_Level::LevelNumberChange);
  BindManagerOperation<M_Level>("CurrentlevelTypeChange", &M_Level::CurrentlevelTypeChange);
  BindManagerOperation<M_Level>("DestroyAllLevelItem", &M_Level::DestroyAllLevelItem);
  BindManagerOperation<M_Level>("LevelArrayRefresh", &M_Level::LevelArrayRefresh);
  return true;
}();

std::string CarListFieldName(int t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Car_%02d_LevelsStrings", t);
  return buf;
}

// The height at which a car starts: the tall cars stand higher.
float StartHeight(const std::string& carName) {
  if (carName == "Car_01" || carName == "Car_10") return 0.5f;
  if (carName == "Car_05") return 0.4f;
  return 0.125f;
}

std::string LastSegment(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a car gets in the scene: its template's.
std::string CarNameOf(const plat::Template& carTemplate) {
  return carTemplate.root.value("name", LastSegment(carTemplate.path));
}

void DestroyChildrenLastFirst(plat::GameObject* parent) {
  const auto& children = parent->children();
  for (int i = int(children.size()) - 1; i >= 0; --i) parent->scene()->Destroy(children[i]);
}

bool IsCameraTarget(const plat::GameObject* o) {
  return o->CompareTag("CameraTarget") || o->CompareTag("VelocityCameraTarget");
}

void CollectCameraTargets(plat::GameObject* root, std::vector<plat::GameObject*>& out) {
  for (plat::GameObject* c : root->children()) {
    if (IsCameraTarget(c)) out.push_back(c);
    CollectCameraTargets(c, out);
  }
}
}  // namespace

// --- registrations of the pieces -------------------------------------------------------------

LevelCompleteBox* M_Level::CurrentLevelCompleteBox() const { return LevelRegistry::I().CurrentLevelCompleteBox.get(); }
LevelWater* M_Level::CurrentLevelWater() const { return LevelRegistry::I().CurrentLevelWater.get(); }
plat::Vec3 M_Level::CurrentEndRoadTarget() const { return LevelRegistry::I().CurrentEndRoadTarget; }
plat::Component* M_Level::EndRoadBestDistance() const { return LevelRegistry::I().EndRoadBestDistance.get(); }

// --- persisted properties --------------------------------------------------------------------

void M_Level::SetLevelEndDistance(int value) {
  levelEndDistance_ = value;
  if (value > LevelEndBestDistance()) SetLevelEndBestDistance(value);
}
int M_Level::LevelEndBestDistance() const { return record::LevelEndBestDistance(); }
void M_Level::SetLevelEndBestDistance(int value) { record::SetLevelEndBestDistance(value); }
int M_Level::LevelNumber() const { return record::LevelNumber(); }
void M_Level::SetLevelNumber(int value) { record::SetLevelNumber(value); }
int M_Level::LevelFakeNumber() const { return record::LevelFakeNumber(); }
int M_Level::BonusLevelNumber() const { return record::BonusLevelNumber(); }
void M_Level::SetBonusLevelNumber(int value) { record::SetBonusLevelNumber(value); }
int M_Level::CurrentlevelType() const { return record::CurrentlevelType(); }
void M_Level::SetCurrentlevelType(int value) { record::SetCurrentlevelType(value); }
std::string M_Level::LastCarString() const { return record::LastCarString(); }
void M_Level::SetLastCarString(const std::string& value) { record::SetLastCarString(value); }

void M_Level::SetLevelFakeNumber(int value) {
  record::SetLevelFakeNumber(value);
  M_Game* game = M_Game::I();
  if (!game) return;
  const std::string label = LevelNumberLabel(LevelWord, plat::math::SaturatingAdd(value, 1));
  for (const auto& text : game->LevelTexts) {
    if (plat::Text* t = text.get()) t->SetText(label);
  }
}

// --- lifecycle -------------------------------------------------------------------------------

void M_Level::Awake() {
  II = this;
  LevelWord = VelkoLocalizer::Localize("level");
  // Re-stored so the keys exist from the first start on. A negative count is no progress
  // anyone made (a damaged or hand-edited record): it would pass for the "no level built yet"
  // mark and counts from the first level instead.
  if (LevelNumber() < 0) {
    plat::Log::Warning(name(), "Stored LevelNumber " + std::to_string(LevelNumber()) + " is negative; starting from 0");
    SetLevelNumber(0);
  }
  SetLevelNumber(LevelNumber());
  SetBonusLevelNumber(BonusLevelNumber());
  SetLevelFakeNumber(LevelFakeNumber());
}

void M_Level::Start() {
  if (!levelListsBuilt_) LevelArrayRefresh();
}

void M_Level::LevelArrayRefresh() {
  levelListsBuilt_ = true;
  CarAllLevelsStrings.assign(CarPrefabsStrings.size(), {});
  for (int t = 0; t < int(CarPrefabsStrings.size()); ++t) {
    // Entry t is the list named by the car, which then also replaces the numbered list t.
    std::vector<std::string> copy;
    const std::string wanted = CarPrefabsStrings[t] + "_LevelsStrings";
    bool found = false;
    for (int k = 0; k < kCarListCount; ++k) {
      if (CarListFieldName(k) == wanted) {
        copy = CarLevelsStrings[k];
        found = true;
        break;
      }
    }
    if (!found) plat::Log::Warning(name(), "No level list named " + wanted);
    CarAllLevelsStrings[t] = copy;
    if (t < kCarListCount) CarLevelsStrings[t] = copy;
  }
}

// --- counters and level type -----------------------------------------------------------------

void M_Level::LevelNumberChange() {
  // One transaction: a game killed in the middle keeps the level either counted or not, never
  // half of it (which would replay the level with the other counters already moved on).
  plat::PrefStore::Instance().Atomically([this] {
    using plat::math::SaturatingAdd;
    SetLevelNumber(SaturatingAdd(LevelNumber(), 1));
    SetLevelFakeNumber(SaturatingAdd(LevelFakeNumber(), 1));
    SetBonusLevelNumber(SaturatingAdd(BonusLevelNumber(), 1));
    const int t = CurrentlevelType();
    record::SetLevelTypeNumber(t, SaturatingAdd(record::LevelTypeNumber(t), 1));
    CurrentlevelTypeChange();
  });
}

void M_Level::CurrentlevelTypeChange() {
  LevelTypeChoiceInput in;
  in.levelNumber = LevelNumber();
  if (carStages.openingOrder) in.openingOrder = carStages.openingOrder();
  in.carCount = int(CarPrefabsStrings.size());
  in.nonSaleCarsCount = NonSaleCarsCount;
  in.storedType = CurrentlevelType();
  in.pickForStage = carStages.pickForStage;
  int type = ChooseLevelType(in);
  if (carStages.usable && !carStages.usable(type)) type = 0;
  SetCurrentlevelType(type);
  IsCurrentlevelTypeChange = true;
}

// --- building --------------------------------------------------------------------------------

void M_Level::CreateLevel() {
  if (IsWorkingCreateLevel) return;
  IsWorkingCreateLevel = true;
  StartCoroutine(CreateLevelIE());
}

void M_Level::DestroyAllLevelItem() {
  if (plat::GameObject* car = CurrentCar.get()) {
    SetLastCarString(car->name());
    if (auto* tracker = car->GetComponentInChildren<plat::WaypointProgressTracker>(true)) {
      progresDistance = tracker->progressDistance();
    }
  }
  if (Level* level = CurrentLevel.get()) level->gameObject()->scene()->Destroy(level->gameObject());
  CurrentLevel.reset();
  CurrentCar.reset();
  if (M_Flags* flags = M_Flags::I()) flags->Close();
}

void M_Level::ShowLoadProgress(float progress) {
  if (M_Loading* loading = M_Loading::I()) loading->SetPercent(progress);
}

plat::Coroutine M_Level::CreateLevelIE() {
  if (M_Game* game = M_Game::I()) game->IsRewardedWatched = false;
  if (M_Debug* debug = M_Debug::I(); debug && debug->IsDebug) {
    int typed = debug->DebugLevelType();
    if (typed >= 0) SetCurrentlevelType(typed);
  }
  // The framing camera takes over from the chase camera for the new road.
  if (M_Camera* camera = M_Camera::I()) camera->PrepareForLevel();

  // A creation asked for before this manager's first frame (the flow starts the first level
  // on its own first frame) builds the lists itself rather than counting on a wait below.
  if (!levelListsBuilt_) LevelArrayRefresh();
  DestroyAllLevelItem();
  if (M_Coin* coin = M_Coin::I()) coin->NewRun();
  if (M_Siluet* siluet = M_Siluet::I()) siluet->LevelCreated();
  if (CurrentlevelType() == -1) CurrentlevelTypeChange();

  const bool newLevel = LastLevelNumber != LevelNumber();
  if (newLevel) {
    if (M_Loading* loading = M_Loading::I()) loading->On();
    co_await plat::WaitForSeconds(0.25f);
  }

  int t = CurrentlevelType();
  if (t < 0 || t >= int(CarAllLevelsStrings.size()) || CarAllLevelsStrings[t].empty()) {
    plat::Log::Error(name(), "Level type " + std::to_string(t) + " has no levels; playing type 0");
    t = 0;
    SetCurrentlevelType(0);
  }
  if (CarAllLevelsStrings.empty() || CarAllLevelsStrings[0].empty() || CarPrefabsStrings.empty()) {
    plat::Log::Error(name(), "No level catalogue: nothing to build");
    if (M_Loading* loading = M_Loading::I()) loading->Off();
    IsWorkingCreateLevel = false;
    co_return;
  }
  // A level or car that cannot be built must not leave the player on an empty screen for good:
  // the next level that builds is played instead, and the counters stay as they are.
  bool built = false;
  int badCar = -1;
  for (const LevelCandidate& candidate : LevelCandidates(t)) {
    if (candidate.levelType == badCar) continue;
    if (candidate.levelType != CurrentlevelType()) {
      plat::Log::Error(name(), "The car " + CarPrefabsStrings[CurrentlevelType()] + " cannot be used; playing " +
                                   CarPrefabsStrings[candidate.levelType]);
      SetCurrentlevelType(candidate.levelType);
    }
    CurrentLevelTemplate = candidate.level;
    LevelLoadRequest = plat::Resources::LoadAsync(CurrentLevelTemplate);
    CarLoadRequest = plat::Resources::LoadAsync(CarTemplateFolder + CarPrefabsStrings[candidate.levelType]);
    PreloadEndRoad();

    while (!LevelLoadRequest->isDone()) {
      ShowLoadProgress(LevelLoadRequest->progress() * 0.5f);
      co_await plat::NextFrame{};
    }
    while (!CarLoadRequest->isDone()) {
      ShowLoadProgress(0.5f + CarLoadRequest->progress() * 0.5f);
      co_await plat::NextFrame{};
    }
    // In a window the pictures the wheel of fortune is about to show are drawn first behind the
    // overlay, each over two frames (its triangles, then the picture), rather than all in the
    // frame that builds the level. Headless runs keep their frames as they were.
    if (IsCurrentlevelTypeChange && !plat::Resources::IsDeterministic()) {
      for (const std::string& car : PicturesStillToDraw()) {
        car_pictures::Prepare(car);
        co_await plat::NextFrame{};
        car_pictures::Picture(car);
        co_await plat::NextFrame{};
      }
    }
    const BuildResult result = InstantiateLevelAndCar();
    if (result == BuildResult::Built) {
      built = true;
      break;
    }
    if (result == BuildResult::BadCar) {
      badCar = candidate.levelType;
      plat::Log::Error(name(), "The car " + CarPrefabsStrings[badCar] + " (" +
                                   plat::Resources::FileOf(CarTemplateFolder + CarPrefabsStrings[badCar]) +
                                   ") cannot be built; trying the next car");
    } else {
      plat::Log::Error(name(), "Level " + CurrentLevelTemplate + " (" +
                                   plat::Resources::FileOf(CurrentLevelTemplate) +
                                   ") cannot be built; trying the next level");
    }
  }
  if (!built) {
    plat::Log::Error(name(), "No level of the catalogue can be built");
    if (M_Loading* loading = M_Loading::I()) loading->Off();
    IsWorkingCreateLevel = false;
    co_return;
  }

  if (IsCurrentlevelTypeChange) {
    // The wheel of fortune shows the newly chosen car once it exists.
    IsCurrentlevelTypeChange = false;
    if (M_WheelOfFortune* wheel = M_WheelOfFortune::I()) wheel->OpenAndSpin();
  }

  if (plat::GameObject* car = CurrentCar.get()) {
    if (auto* driving = car->GetComponent<InitializePlayer>()) driving->Setup();
  }
  if (Level* level = CurrentLevel.get()) {
    if (auto* tracker = CurrentCar ? CurrentCar->GetComponentInChildren<plat::WaypointProgressTracker>(true) : nullptr) {
      tracker->SetCircuit(level->Circuit());
    }
  }
  // The first frame drawn of the new level already shows the car where it stands.
  if (M_Camera* camera = M_Camera::I(); camera && CurrentLevel && CurrentCar) {
    camera->FrameNewLevel(*CurrentLevel->gameObject(), *CurrentCar);
  }
  // The level's screens are laid out for the first time in the frame that shows them, and
  // their text's new glyphs are drawn then (several milliseconds): behind the loading overlay,
  // not in the frame that built the level. A retry, with no overlay, shows the new level with
  // its screens at once. Headless runs keep their frames as they were.
  if (newLevel && !plat::Resources::IsDeterministic()) co_await plat::NextFrame{};
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(4, 6, 14, 13, 18);
  if (M_Analytics* analytics = M_Analytics::I()) analytics->LevelBegin();

  if (newLevel) {
    co_await plat::WaitForSeconds(0.75f);
    if (M_Loading* loading = M_Loading::I()) loading->Off();
  }
  LastLevelNumber = LevelNumber();
  IsWorkingCreateLevel = false;
  co_await plat::WaitForEndOfFrame{};
}

std::vector<M_Level::LevelCandidate> M_Level::LevelCandidates(int levelType) const {
  std::vector<LevelCandidate> candidates;
  auto addType = [&](int t) {
    const auto& list = CarAllLevelsStrings[t];
    if (list.empty() || t >= int(CarPrefabsStrings.size())) return;
    const int n = int(list.size());
    const int k = ((record::LevelTypeNumber(t) % n) + n) % n;
    // The level due first, then the rest of the car's list from there round to its first.
    for (int i = 0; i < n; ++i) candidates.push_back({t, list[(k + i) % n]});
  };
  // A bonus level that is due comes first, with the car of the level type.
  if (std::string bonus = M_BonusLevel::DueTemplate(); !bonus.empty()) candidates.push_back({levelType, bonus});
  addType(levelType);
  // A car none of whose levels build (its own template is bad): the other cars, in order.
  for (int t = 0; t < int(CarAllLevelsStrings.size()); ++t) {
    if (t != levelType) addType(t);
  }
  return candidates;
}

std::vector<std::string> M_Level::PicturesStillToDraw() const {
  std::vector<std::string> cars;
  plat::TemplatePtr carTemplate = CarLoadRequest ? CarLoadRequest->result() : nullptr;
  M_WheelOfFortune* wheel = M_WheelOfFortune::I();
  if (!carTemplate || !wheel) return cars;
  for (const std::string& car : wheel->PicturedCars(CarNameOf(*carTemplate))) {
    if (!car.empty() && !car_pictures::HasPicture(car) && std::find(cars.begin(), cars.end(), car) == cars.end())
      cars.push_back(car);
  }
  return cars;
}

void M_Level::PreloadEndRoad() {
  // Read with the level rather than by the frame that builds it (it is dropped with the unused
  // templates after each level, so every level would read it again).
  M_Prefabs* prefabs = M_Prefabs::I();
  if (prefabs && !prefabs->EndRoad_00_Prefab.empty()) EndRoadLoadRequest = plat::Resources::LoadAsync(prefabs->EndRoad_00_Prefab);
}

M_Level::BuildResult M_Level::InstantiateLevelAndCar() {
  plat::TemplatePtr levelTemplate = LevelLoadRequest->result();
  plat::TemplatePtr carTemplate = CarLoadRequest->result();
  // A car that cannot be driven (no body, nothing drawn, no COM marker) starts no level, nor
  // does one whose preset does not fit it (more wheel settings than wheels, a missing file).
  if (!carTemplate || !CheckCarTemplate(*carTemplate) || !CarSettings::CheckTemplate(*carTemplate)) {
    return BuildResult::BadCar;
  }
  if (!levelTemplate) return BuildResult::BadLevel;
  plat::GameObject* levelObject = plat::Resources::Instantiate(*levelTemplate);
  Level* level = levelObject ? levelObject->GetComponent<Level>() : nullptr;
  if (!level) {
    plat::Log::Error(name(), "Template " + CurrentLevelTemplate + " has no Level at its root");
    if (levelObject) levelObject->scene()->Destroy(levelObject);
    return BuildResult::BadLevel;
  }
  CurrentLevel = level;
  LevelRegistry::I().CurrentLevel = level;

  plat::GameObject* car = plat::Resources::Instantiate(*carTemplate, levelObject);
  std::string carName = CarNameOf(*carTemplate);
  car->SetName(carName);
  CurrentCar = car;
  ShowLoadProgress(1);

  M_Prefabs* prefabs = M_Prefabs::I();
  plat::TemplatePtr endRoad = prefabs ? M_Prefabs::Get(prefabs->EndRoad_00_Prefab) : nullptr;
  if (endRoad) {
    level->AddEndRoad(*endRoad);
  } else {
    level->AddEndRoad();
  }
  if (M_Debug* debug = M_Debug::I(); debug && debug->IsDebug) {
    if (plat::Text* text = debug->DebugLevelText.get()) {
      text->gameObject()->SetActive(true);
      text->SetText(LastSegment(CurrentLevelTemplate));
    }
  }

  // A truck's road is wider apart: its drivers follow a larger circuit.
  if (auto* controller = car->GetComponent<CarController>(); controller && controller->IsTruck) {
    if (plat::GameObject* circuit = level->WaypointCircuit.get()) {
      circuit->transform().SetLocalScale(circuit->transform().localScale() * 1.25f);
    }
  }

  M_Game* game = M_Game::I();
  int continueIndex = game ? game->ContinueSelectedRoadIndex : -1;
  StartRoadIndex = -1;
  if (continueIndex == -1) {
    PlaceAtStart(car);
  } else {
    PlaceAtContinue(car, continueIndex);
    StartCoroutine(WaypointProgressTrackerIE());
    game->ContinueSelectedRoadIndex = -1;
  }
  if (M_Repair* repair = M_Repair::I()) repair->PlaceRepairedCar(*car, *level);
  return BuildResult::Built;
}

void M_Level::PlaceAtStart(plat::GameObject* car) {
  car->transform().SetPosition({0, StartHeight(car->name()), 0});
  // The car starts facing down its first road piece (a bonus level's road runs the other way).
  if (Road* first = CurrentLevel ? CurrentLevel->RoadAtClamped(0) : nullptr) {
    car->transform().SetRotation(plat::math::LookRotation(first->transform().forward()));
  }
}

void M_Level::PlaceAtContinue(plat::GameObject* car, int roadIndex) {
  Road* road = CurrentLevel ? CurrentLevel->RoadAtClamped(roadIndex) : nullptr;
  if (!road) {
    PlaceAtStart(car);
    return;
  }
  plat::GameObject* piece = road->gameObject();
  plat::Scene* scene = piece->scene();
  // The continued run starts clean: no obstacles, bumpers or old framings on that piece.
  if (plat::GameObject* obstacles = piece->FindChild("ObstacleCont")) DestroyChildrenLastFirst(obstacles);
  std::vector<plat::GameObject*> bumpers;
  scene->FindWithTag("Bumper", bumpers);
  for (plat::GameObject* b : bumpers) scene->Destroy(b);
  std::vector<plat::GameObject*> targets;
  CollectCameraTargets(piece, targets);
  for (int i = int(targets.size()) - 1; i >= 0; --i) scene->Destroy(targets[i]);

  StartRoadIndex = CurrentLevel->RoadIndexOf(piece);
  car->transform().SetPosition(road->PlacementPosition(0.25f));
  car->transform().SetRotation(plat::math::LookRotation(piece->transform().forward()));

  if (M_Prefabs* prefabs = M_Prefabs::I(); prefabs && !prefabs->CameraTarget00_BeginRoad.empty()) {
    if (plat::TemplatePtr t = M_Prefabs::Get(prefabs->CameraTarget00_BeginRoad)) {
      plat::GameObject* target = plat::Resources::Instantiate(*t, piece);
      if (target) target->transform().SetPosition(car->transform().position());
    }
  }
}

plat::Coroutine M_Level::WaypointProgressTrackerIE() {
  co_await plat::WaitForSeconds(0.3f);
  if (plat::GameObject* car = CurrentCar.get()) {
    if (auto* tracker = car->GetComponentInChildren<plat::WaypointProgressTracker>(true)) {
      tracker->SetProgressDistance(progresDistance);
    }
  }
}

void M_Level::Fields(plat::FieldVisitor& f) {
  f("CarPrefabsStrings", CarPrefabsStrings);
  static const auto names = [] {
    std::array<std::string, kCarListCount> n;
    for (int t = 0; t < kCarListCount; ++t) n[t] = CarListFieldName(t);
    return n;
  }();
  for (int t = 0; t < kCarListCount; ++t) f(names[t].c_str(), CarLevelsStrings[t]);
  f("CarTemplateFolder", CarTemplateFolder);
  f("NonSaleCarsCount", NonSaleCarsCount);
}
