#pragma once
// The level catalogue and the building of levels. Chooses the car (level type) the player drives
// next and the level played with it, tears the previous level down, loads the level and car
// templates in the background behind the loading overlay, instantiates them and places the car
// at the start or, when the player continues, at the chosen road piece. Keeps the level counters
// of the player's record (every read and write goes to the store).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

namespace plat {
class LoadRequest;
}
class Level;
class Road;
class LevelCompleteBox;
class LevelWater;

// What the car collection tells the level type choice: the level numbers at which its cars
// open, and the weighted pick among the cars allowed at a stage. Set by the collection's
// managers; without it the level type stays as it is (car 0 on a fresh record).
struct CarStages {
  std::function<std::vector<int>()> openingOrder;
  std::function<int(int stage)> pickForStage;
  // Whether a chosen type can be driven (its car has a template); a type that cannot plays car 0.
  std::function<bool(int type)> usable;
};

class M_Level : public plat::Component, public ManagerSlot<M_Level> {
  PLAT_COMPONENT(M_Level)
 public:
  static constexpr int kCarListCount = 22;

  // Car template of each level type; each entry also names that car's level list.
  std::vector<std::string> CarPrefabsStrings;
  // Car_00_LevelsStrings ... Car_21_LevelsStrings: level template paths, one list per car.
  std::array<std::vector<std::string>, kCarListCount> CarLevelsStrings;
  std::vector<std::vector<std::string>> CarAllLevelsStrings;
  // Folder of the car templates: the car of type t is CarTemplateFolder + CarPrefabsStrings[t].
  std::string CarTemplateFolder = "cars/";
  int NonSaleCarsCount = 13;

  plat::Ref<Level> CurrentLevel;
  plat::Ref<plat::GameObject> CurrentCar;
  plat::Ref<plat::GameObject> LastCar;
  float progresDistance = 0;
  bool IsCurrentlevelTypeChange = false;
  int LastLevelNumber = -1;
  bool IsWorkingCreateLevel = false;
  std::string LevelWord = "Level";
  std::shared_ptr<plat::LoadRequest> LevelLoadRequest;
  std::shared_ptr<plat::LoadRequest> CarLoadRequest;
  std::shared_ptr<plat::LoadRequest> EndRoadLoadRequest;
  // Resource path of the level template in play.
  std::string CurrentLevelTemplate;
  // The road piece the car was placed on by the last creation; -1 for the start.
  int StartRoadIndex = -1;

  static inline CarStages carStages;

  // Registered by the level's pieces.
  LevelCompleteBox* CurrentLevelCompleteBox() const;
  LevelWater* CurrentLevelWater() const;
  plat::Vec3 CurrentEndRoadTarget() const;
  // The best-distance marker of the end road.
  plat::Component* EndRoadBestDistance() const;

  int LevelEndDistance() const { return levelEndDistance_; }
  // Also raises "LevelEndBestDistance" when the new distance is larger.
  void SetLevelEndDistance(int value);
  int LevelEndBestDistance() const;
  void SetLevelEndBestDistance(int value);
  int LevelNumber() const;
  void SetLevelNumber(int value);
  int LevelFakeNumber() const;
  // Stores the value and writes "<level word> <value + 1>" into every level label.
  void SetLevelFakeNumber(int value);
  int BonusLevelNumber() const;
  void SetBonusLevelNumber(int value);
  int CurrentlevelType() const;
  void SetCurrentlevelType(int value);
  std::string LastCarString() const;
  void SetLastCarString(const std::string& value);

  void CreateLevel();
  void LevelNumberChange();
  void CurrentlevelTypeChange();
  void DestroyAllLevelItem();
  void LevelArrayRefresh();

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine CreateLevelIE();
  plat::Coroutine WaypointProgressTrackerIE();
  enum class BuildResult { Built, BadLevel, BadCar };
  BuildResult InstantiateLevelAndCar();
  void PreloadEndRoad();
  // The cars of the coming wheel of fortune that have no picture yet.
  std::vector<std::string> PicturesStillToDraw() const;
  // The levels to try, in order, for the level type due: its level first.
  struct LevelCandidate {
    int levelType;
    std::string level;
  };
  std::vector<LevelCandidate> LevelCandidates(int levelType) const;
  void PlaceAtStart(plat::GameObject* car);
  void PlaceAtContinue(plat::GameObject* car, int roadIndex);
  void ShowLoadProgress(float progress);
  int levelEndDistance_ = 0;
  bool levelListsBuilt_ = false;
};
