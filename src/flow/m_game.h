#pragma once
// The flow controller of the game scene: starts the first level when the scene opens and holds
// the entry points that move the player between levels (start, retry, next level, skip and
// continue by rewarded video, main menu) and the two that end a level (GameFail, GameComplete).
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
}
class Level;
class Road;

class M_Game : public plat::Component, public ManagerSlot<M_Game> {
  PLAT_COMPONENT(M_Game)
 public:
  plat::Ref<plat::Text> LevelEndingDistanceText;
  std::vector<plat::Ref<plat::Text>> LevelTexts;
  plat::Ref<plat::GameObject> Scene_03_RepairOn;
  plat::Ref<plat::GameObject> Scene_03_RepairOff;
  bool BonusLevelStarted = false;
  bool IsRewardedWatched = false;
  int ContinueSelectedRoadIndex = -1;

  // The road piece the car touched last. The player's driving input keeps it up to date.
  static inline plat::Ref<Road> CurrentHitRoad;

  void GameStart();
  void GameRetry();
  void GameNextLevel();
  void SkipLevel();
  void Continue();
  void ContinueRewardedWatched();
  void ContinueSelectedRoadIndexSelect();
  void GoToMainMenu();
  void GameFail();
  void GameComplete();
  void BonusLevelEnding();
  void HandPointerDown();
  void HandClose();
  // The main menu's "play": a level that is over (failed or won) is built anew, one in play is
  // resumed.
  void MainMenuPlay();

  void Awake() override { II = this; }
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine GameFailIE();
  plat::Coroutine GameCompleteIE_CarUpgrade();
  // The car rolls on along the end road until it is slow; the distance label counts meanwhile.
  plat::Coroutine RollOut(plat::Ref<plat::GameObject> car);
  // The level counts as won: the counters, then the analytics line for the level just won.
  void RecordLevelComplete();
  // The grade of a bonus run on both grade labels of the bonus result screen.
  void ShowBonusGrade();
  // The level whose bonus ending has run.
  plat::Ref<Level> bonusEndedLevel_;
  static Level* CurrentLevel();
  // The fail screen offers the continue video only in a level with more than one obstacle
  // piece, once the car has passed the first obstacle, and while a video is ready.
  void ChooseFailScreenContent();
};
