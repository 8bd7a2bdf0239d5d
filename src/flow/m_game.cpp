/*
 * Turns game events and menu actions into level builds, screen changes and level endings, handing
 * the work to other managers that are looked up at each call and may be absent. Starting,
 * retrying, advancing and continuing all end in M_Level::CreateLevel, which ignores a request
 * while a build is running. IsRewardedWatched and ContinueSelectedRoadIndex carry state into the
 * next build, which resets both, so they are set before it is requested.
 */
#include "flow/m_game.h"

#include "bonus/bonus_level_controller.h"
#include "feedback/m_audio.h"
#include "flow/continue_road_choice.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "platform/core/time.h"
#include "platform/services/ads_service.h"
#include "platform/ui/text.h"

PLAT_REGISTER_COMPONENT(M_Game);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Game>("GameStart", &M_Game::GameStart);
  BindManagerOperation<M_Game>("GameRetry", &M_Game::GameRetry);
  BindManagerOperation<M_Game>("GameNextLevel", &M_Game::GameNextLevel);
  BindManagerOperation<M_Game>("SkipLevel", &M_Game::SkipLevel);
  BindManagerOperation<M_Game>("Continue", &M_Game::Continue);
  BindManagerOperation<M_Game>("ContinueRewardedWatched", &M_Game::ContinueRewardedWatched);
  BindManagerOperation<M_Game>("ContinueSelectedRoadIndexSelect", &M_Game::ContinueSelectedRoadIndexSelect);
  BindManagerOperation<M_Game>("GoToMainMenu", &M_Game::GoToMainMenu);
  BindManagerOperation<M_Game>("GameFail", &M_Game::GameFail);
  BindManagerOperation<M_Game>("GameComplete", &M_Game::GameComplete);
  BindManagerOperation<M_Game>("BonusLevelEnding", &M_Game::BonusLevelEnding);
  BindManagerOperation<M_Game>("HandPointerDown", &M_Game::HandPointerDown);
  BindManagerOperation<M_Game>("HandClose", &M_Game::HandClose);
  BindManagerOperation<M_Game>("MainMenuPlay", &M_Game::MainMenuPlay);
  return true;
}();

void CreateLevel() {
  if (M_Level* level = M_Level::I()) level->CreateLevel();
}
}  // namespace

// Null without a level manager, and also during a build, between the teardown of the old level and
// the creation of the new one.
Level* M_Game::CurrentLevel() {
  M_Level* level = M_Level::I();
  return level ? level->CurrentLevel.get() : nullptr;
}

void M_Game::Start() {
  plat::AdsService::Instance().ShowBanner();
  BonusLevelStarted = false;
  plat::Time::SetVSyncCount(0);
  plat::Time::SetTargetFrameRate(120);
  CreateLevel();
}

void M_Game::GameStart() { CreateLevel(); }

void M_Game::GameRetry() {
  if (!IsRewardedWatched) plat::AdsService::Instance().ShowInterstitial();
  CreateLevel();
}

void M_Game::GameNextLevel() {
  // SkipLevel sets the flag just before calling this, so a rewarded video is not followed by an
  // interstitial.
  if (!IsRewardedWatched) plat::AdsService::Instance().ShowInterstitial();
  CreateLevel();
}

void M_Game::SkipLevel() {
  // The component may be gone when the ad reports back, so the callback holds a Ref and tests it.
  plat::Ref<M_Game> self(this);
  plat::AdsService::Instance().ShowRewarded([self](bool watched) {
    if (!watched || !self) return;
    self->IsRewardedWatched = true;
    // Must come before GameNextLevel: the build reads the counters and level type changed here,
    // and would otherwise repeat the same level.
    if (M_Level* level = M_Level::I()) level->LevelNumberChange();
    self->GameNextLevel();
  });
}

void M_Game::Continue() {
  plat::Ref<M_Game> self(this);
  plat::AdsService::Instance().ShowRewarded([self](bool watched) {
    if (!watched || !self) return;
    self->ContinueRewardedWatched();
  });
}

void M_Game::ContinueRewardedWatched() {
  IsRewardedWatched = true;
  // Must run before CreateLevel, which destroys the level whose roads are searched here.
  ContinueSelectedRoadIndexSelect();
  CreateLevel();
}

void M_Game::ContinueSelectedRoadIndexSelect() {
  // Any early return leaves -1, which makes the build place the car at the start.
  ContinueSelectedRoadIndex = -1;
  Level* level = CurrentLevel();
  Road* hit = CurrentHitRoad.get();
  if (!level || !hit) return;
  std::vector<RoadFlags> flags;
  int hitIndex = -1;
  for (int i = 0; i < int(level->Roads.size()); ++i) {
    Road* r = level->Roads[i].get();
    // An empty slot still adds an entry, so flags and Roads share indices.
    flags.push_back({r && r->isTurn, r && r->isObstacleRoad});
  }
  // Searching from the end picks the last match: a piece listed at 1 and 4 gives 4. A piece not in
  // the list leaves hitIndex at -1.
  for (int i = int(level->Roads.size()) - 1; i >= 0; --i) {
    if (level->Roads[i].get() == hit) {
      hitIndex = i;
      break;
    }
  }
  ContinueSelectedRoadIndex = ChooseContinueRoadIndex(flags, hitIndex);
}

void M_Game::GoToMainMenu() {
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(0, 4, 6, -1, -1);
}

void M_Game::GameFail() {
  Level* level = CurrentLevel();
  // The first ending wins: a crash after the finish, or a second crash, changes nothing.
  if (!level || level->IsLevelComplete || level->IsLevelFail) return;
  level->IsLevelFail = true;
  StartCoroutine(GameFailIE());
  if (M_Audio* audio = M_Audio::I()) audio->VolumeOff();
}

void M_Game::GameComplete() {
  Level* level = CurrentLevel();
  if (!level || level->IsLevelComplete || level->IsLevelFail) return;
  // Set before the bonus branch, so a bonus level also refuses a second ending.
  level->IsLevelComplete = true;
  // A bonus level has its own result screen and counts as one completed level.
  if (BonusLevelController::Find()) {
    BonusLevelEnding();
    return;
  }
  StartCoroutine(GameCompleteIE_CarUpgrade());
  // The upgrade panel offers its video upgrade again after every win.
  if (plat::HandlerRegistry::Has("M_Upgrade2.LevelCompleteRvRefresh")) {
    plat::HandlerRegistry::Call("M_Upgrade2.LevelCompleteRvRefresh", {});
  }
}

void M_Game::HandPointerDown() {
  M_Menu* menu = M_Menu::I();
  if (!menu || !menu->IsShown(18)) return;
  if (plat::GameObject* hand = menu->Screen(18)) hand->SetActive(false);
}

void M_Game::HandClose() {
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(1, 4, 6, -1, -1);
}

void M_Game::MainMenuPlay() {
  // The menu is reached from the fail screen: its level is over and must be built again to be
  // played. A level still in play (or still being built) just goes back to driving.
  M_Level* m = M_Level::I();
  Level* level = CurrentLevel();
  // During a build the level may be null or the finished one; judging by it alone would reach
  // GameStart, whose request would be ignored.
  const bool building = m && m->IsWorkingCreateLevel;
  if (building || (level && !level->IsLevelFail && !level->IsLevelComplete)) {
    HandClose();
    return;
  }
  GameStart();
}

void M_Game::Fields(plat::FieldVisitor& f) {
  f("LevelEndingDistanceText", LevelEndingDistanceText);
  f("LevelTexts", LevelTexts);
  f("Scene_03_RepairOn", Scene_03_RepairOn);
  f("Scene_03_RepairOff", Scene_03_RepairOff);
}
