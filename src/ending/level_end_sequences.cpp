// The timed sequences that end a level, run by the flow controller: the fail sequence (splash,
// the fail screen with or without the continue offer), the level-complete sequence (counters,
// the roll-out along the end road, flags, best marker, result screens) and the bonus ending.
#include <cmath>

#include "cameras/camera_multi_target.h"
#include "cameras/m_camera.h"
#include "damage/spectators.h"
#include "drivers/user_input.h"
#include "ending/best_distance.h"
#include "ending/bonus_grade.h"
#include "ending/end_road_best_distance.h"
#include "ending/level_result.h"
#include "ending/m_flags.h"
#include "flow/m_analytics.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/m_prefabs.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_complete_box.h"
#include "flow/pieces/level_water.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources/resources.h"
#include "platform/services/ads_service.h"
#include "platform/ui/text.h"

namespace {
// A car falling lower than this is in the water, if the level has any.
constexpr float kWaterHeight = -0.5f;
constexpr float kSplashDepth = 0.5f;
constexpr float kSplashSeconds = 5.0f;
// The roll-out ends when the car is this slow.
constexpr float kRestSpeed = 2.0f;
// A car that is still rolling after this long (ice, a slope) is taken where it is.
constexpr double kRollOutLimitSeconds = 20.0;
// A car this far below the finish has left the end road.
constexpr float kOffTheRoadDrop = 4.0f;
constexpr float kResultDelaySeconds = 1.5f;
// How hard the car dents while it rolls out: a knock on the end road shows.
constexpr float kRollOutDamageFactor = 3.0f;

// Calls a handler of another subsystem when that subsystem is in the game; a missing one is
// simply not there yet.
void CallIfBound(std::string_view handler) {
  if (plat::HandlerRegistry::Has(handler)) plat::HandlerRegistry::Call(handler, {});
}

void ChooseScene(int s0, int s1, int s2) {
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(s0, s1, s2, -1, -1);
}

void SetCarDamageFactor(plat::GameObject& car, float factor) {
  plat::Component* damage = car.GetComponentByType("VehicleDamageController");
  if (!damage) return;
  plat::FieldContext ctx;
  plat::LoadFields(*damage, {{"DamageFactor", factor}}, ctx);
}

float Speed(plat::GameObject& car) {
  auto* body = car.GetComponent<plat::Rigidbody>();
  return body ? glm::length(body->velocity()) : 0.0f;
}

void SplashIntoWater(plat::GameObject& car) {
  M_Prefabs* prefabs = M_Prefabs::I();
  plat::TemplatePtr splash = prefabs ? M_Prefabs::Get(prefabs->RealisticWaterSplashPrefab) : nullptr;
  if (splash) {
    const plat::Vec3 at = car.transform().position() - plat::Vec3(0, kSplashDepth, 0);
    if (plat::GameObject* s = plat::Resources::Instantiate(*splash, at, plat::Quat(1, 0, 0, 0))) {
      s->scene()->Destroy(s, kSplashSeconds);
    }
  }
  // The camera stays where it is and watches the car sink.
  if (M_Camera* camera = M_Camera::I()) {
    if (CameraMultiTarget* framing = camera->CameraMultiTarget.get()) framing->_targets.clear();
  }
}
}  // namespace

void M_Game::ChooseFailScreenContent() {
  Level* level = CurrentLevel();
  int obstacles = 0;
  if (level) {
    for (const auto& r : level->Roads) {
      if (r && r->isObstacleRoad) ++obstacles;
    }
  }
  // A player who has not yet passed the first obstacle just starts again.
  M_Level* m = M_Level::I();
  plat::GameObject* car = m ? m->CurrentCar.get() : nullptr;
  UserInput* input = car ? car->GetComponent<UserInput>() : nullptr;
  bool passedFirstObstacle = input && input->IsFirstObstaclePassed;
  bool offer = obstacles > 1 && passedFirstObstacle && plat::AdsService::Instance().IsRewardedAvailable();
  if (plat::GameObject* on = Scene_03_RepairOn.get()) on->SetActive(offer);
  if (plat::GameObject* off = Scene_03_RepairOff.get()) off->SetActive(!offer);
}

plat::Coroutine M_Game::GameFailIE() {
  M_Level* m = M_Level::I();
  plat::GameObject* car = m ? m->CurrentCar.get() : nullptr;
  if (car && car->transform().position().y < kWaterHeight && m->CurrentLevelWater()) SplashIntoWater(*car);
  ChooseFailScreenContent();
  co_await plat::WaitForSeconds(0.5f);
  ChooseScene(3, 4, 6);
  if (M_Analytics* analytics = M_Analytics::I()) analytics->LevelFail();
}

void M_Game::RecordLevelComplete() {
  M_Level* level = M_Level::I();
  if (!level) return;
  // The counters first: a game closed right after the finish keeps the level as won. The
  // analytics line still names the level that was won.
  const int won = level->LevelNumber();
  level->LevelNumberChange();
  if (M_Analytics* analytics = M_Analytics::I()) analytics->LevelComplete(won);
}

plat::Coroutine M_Game::GameCompleteIE_CarUpgrade() {
  M_Level* m = M_Level::I();
  if (!m) co_return;
  Level* level = m->CurrentLevel.get();
  RecordLevelComplete();
  m->SetLevelEndDistance(0);
  ChooseScene(9, 13, -1);
  plat::Text* label = LevelEndingDistanceText.get();
  if (label) label->SetText("");
  plat::Ref<plat::GameObject> car = m->CurrentCar;
  if (car) SetCarDamageFactor(*car, kRollOutDamageFactor);
  // A garbage best is repaired before the roll-out compares against it.
  best_distance::Checked();

  co_await RollOut(car);
  if (m->CurrentLevel.get() != level) co_return;  // torn down meanwhile (a skip, a debug jump)

  if (M_Flags* flags = M_Flags::I()) flags->Open();
  if (auto* marker = static_cast<EndRoadBestDistance*>(m->EndRoadBestDistance())) marker->Refresh(true);
  co_await plat::WaitForSeconds(kResultDelaySeconds);
  if (m->CurrentLevel.get() != level) co_return;

  plat::Resources::UnloadUnused();
  level_result::Show();
  // The roadside spectators cheer, on the levels that have them.
  if (Characters* spectators = Characters::I()) spectators->WinAnimation();
}

plat::Coroutine M_Game::RollOut(plat::Ref<plat::GameObject> car) {
  M_Level* m = M_Level::I();
  LevelCompleteBox* box = m->CurrentLevelCompleteBox();
  if (!box) plat::Log::Warning(name(), "The level has no finish box: the roll-out distance is not measured");
  else if (!m->CurrentLevel || !m->CurrentLevel->EndRoad)
    plat::Log::Warning(name(), "The level has no end road: the car rolls out on the road it is on");
  const double start = plat::Time::timeAsDouble();
  while (car && Speed(*car) > kRestSpeed) {
    co_await plat::WaitForEndOfFrame{};
    if (!car) break;
    if (box) {
      const plat::Vec3 carAt = car->transform().position();
      const plat::Vec3 boxAt = box->transform().position();
      if (carAt.y < boxAt.y - kOffTheRoadDrop) {
        plat::Log::Warning(name(), "The car left the end road during the roll-out; the distance stays at " +
                                       std::to_string(m->LevelEndDistance()));
        break;
      }
      const int distance = int(glm::distance(carAt, boxAt));
      m->SetLevelEndDistance(distance);
      if (plat::Text* label = LevelEndingDistanceText.get()) label->SetText(best_distance::RollOutLabel(distance));
    }
    if (plat::Time::timeAsDouble() - start > kRollOutLimitSeconds) {
      plat::Log::Warning(name(), "The car was still rolling after " + std::to_string(int(kRollOutLimitSeconds)) +
                                     " s; the distance is taken where it is");
      break;
    }
  }
}

void M_Game::BonusLevelEnding() {
  // Once per level, whether the bonus run's finish or a control bound to it gets here first.
  if (Level* level = CurrentLevel()) {
    if (level->IsLevelFail || bonusEndedLevel_.get() == level) return;
    level->IsLevelComplete = true;
    bonusEndedLevel_ = level;
  }
  if (M_Level* m = M_Level::I()) m->SetLevelEndDistance(0);  // no roll-out on a bonus level
  CallIfBound("M_Coin.LevelEndCollectCoinReset");
  RecordLevelComplete();
  ChooseScene(7, 13, 15);
  ShowBonusGrade();
  InvokeAfter(kResultDelaySeconds, [] { plat::Resources::UnloadUnused(); });
}

void M_Game::ShowBonusGrade() {
  plat::Scene* scene = gameObject()->scene();
  plat::GameObject* controller = scene->Find("BonusLevelController");
  plat::Component* bonus = controller ? controller->GetComponentByType("BonusLevelController") : nullptr;
  if (!bonus) {
    plat::Log::Warning(name(), "No BonusLevelController: the bonus grade is not shown");
    return;
  }
  const std::optional<std::string> grade = BonusGrade(BonusCrashSpeed(*bonus));
  if (!grade) return;
  for (const char* labelName : {"Grade0", "Grade1"}) {
    plat::GameObject* o = scene->Find(labelName);
    if (plat::Text* text = o ? o->GetComponent<plat::Text>() : nullptr) text->SetText(*grade);
  }
}
