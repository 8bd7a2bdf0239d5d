/*
 * Counts damage events, shows a rewarded-video button once an obstacle is cleared, and carries the
 * car's place over a level rebuild. Damage only raises a counter; Update watches the current road
 * piece and triggers the check when an obstacle is left behind. A watched video stores the car's
 * position and its road as an index, then calls CreateLevel, whose repair placement reads them
 * back and clears them. RepairOff stands apart and picks one of two child nodes whenever it is
 * enabled.
 */
#include "economy/m_repair.h"

#include "flow/handler_binding.h"
#include "flow/m_ab.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_prefabs.h"
#include "flow/pieces/level.h"
#include "platform/core/log.h"
#include "platform/math/rotation.h"
#include "platform/resources/resources.h"
#include "platform/services/ads_service.h"

PLAT_REGISTER_COMPONENT(M_Repair);
PLAT_REGISTER_COMPONENT(RepairOff);

namespace {
const bool kBound = [] {
  // The damage model and the feedback texts call these on every car; a scene without the repair
  // offer simply has none.
  plat::HandlerRegistry::Register("M_Repair.CarRepair_RefreshDamageStatus", [](const plat::HandlerCall&) {
    if (M_Repair* m = M_Repair::I()) m->CarRepair_RefreshDamageStatus();
  });
  plat::HandlerRegistry::Register("M_Repair.ObstacleCrossed", [](const plat::HandlerCall&) {
    if (M_Repair* m = M_Repair::I()) m->ObstacleCrossed();
  });
  BindManagerOperation<M_Repair>("CarRepair", &M_Repair::CarRepair);
  BindManagerOperation<M_Repair>("Reset", &M_Repair::Reset);
  BindManagerCall<M_Repair>("CarRepairRewardedWatched",
                            [](M_Repair& m, const plat::HandlerCall& c) { m.CarRepairRewardedWatched(c.BoolArg(0)); });
  return true;
}();

Level* CurrentLevel() {
  M_Level* m = M_Level::I();
  return m ? m->CurrentLevel.get() : nullptr;
}
}  // namespace

void M_Repair::CarRepair_RefreshDamageStatus() { CarDamageCounter += 1; }

void M_Repair::ObstacleCrossed() {
  // The test is strict: the counter starts at 0 and rises by 1, so 10 events show nothing and the
  // 11th lets the next cleared obstacle show the button.
  if (CarDamageCounter > kDamageEventsBeforeOffer && plat::AdsService::Instance().IsRewardedAvailable()) {
    if (plat::GameObject* b = ButtonRepairRewardedVideo.get()) b->SetActive(true);
  }
}

void M_Repair::Update() {
  Road* now = M_Game::CurrentHitRoad.get();
  Road* before = lastRoad_.get();
  if (now == before) return;
  lastRoad_ = plat::Ref<Road>(now);
  // Both pieces must exist, so going from an obstacle to no road and then to a plain piece does
  // not count, nor does going from one obstacle to the next.
  if (before && now && before->isObstacleRoad && !now->isObstacleRoad) ObstacleCrossed();
}

void M_Repair::CarRepair() {
  plat::Ref<M_Repair> self(this);
  plat::AdsService::Instance().ShowRewarded([self](bool watched) {
    if (self) self->CarRepairRewardedWatched(watched);
  });
}

void M_Repair::CarRepairRewardedWatched(bool _watched) {
  if (!_watched) return;
  M_Level* level = M_Level::I();
  M_Game* game = M_Game::I();
  Level* current = CurrentLevel();
  Road* road = M_Game::CurrentHitRoad.get();
  // Cleared first, so the obstacle and turn branch below rebuilds the level with PlaceRepairedCar
  // doing nothing.
  IsCarRepair = false;
  LastHitRoadIndex = -1;
  if (!level || !current) return;
  if (road && (road->isObstacleRoad || road->isTurn)) {
    if (game) game->ContinueSelectedRoadIndexSelect();
    level->CreateLevel();
    return;
  }
  // The road must be found again in the rebuilt level, so it is kept as an index: 0 and up is a
  // place in Roads, -2 the end road, -1 neither.
  if (road) {
    LastHitRoadIndex = current->RoadIndexOf(road->gameObject());
    if (LastHitRoadIndex < 0) LastHitRoadIndex = road == current->EndRoad.get() ? -2 : -1;
  }
  if (plat::GameObject* car = level->CurrentCar.get()) CarLastPosition = car->transform().position();
  // Must be set, like the position, before CreateLevel, since PlaceRepairedCar returns at once
  // without this flag.
  IsCarRepair = true;
  level->CreateLevel();
}

void M_Repair::Reset() {
  CarDamageCounter = 0;
  IsCarRepair = false;
  if (plat::GameObject* b = ButtonRepairRewardedVideo.get()) b->SetActive(false);
}

void M_Repair::PlaceRepairedCar(plat::GameObject& car, Level& level) {
  if (!IsCarRepair) return;
  Road* road = nullptr;
  if (LastHitRoadIndex >= 0 && LastHitRoadIndex < int(level.Roads.size())) {
    road = level.Roads[LastHitRoadIndex].get();
  } else if (LastHitRoadIndex == -2) {
    road = level.EndRoad.get();
  }
  // With index -1, or one past the end of the new Roads, the car is not moved and only the state
  // is cleared.
  if (road) {
    plat::GameObject* piece = road->gameObject();
    car.transform().SetPosition({CarLastPosition.x, 0.25f, CarLastPosition.z});
    car.transform().SetRotation(plat::math::LookRotation(piece->transform().forward()));
    M_Prefabs* prefabs = M_Prefabs::I();
    if (plat::TemplatePtr t = prefabs ? M_Prefabs::Get(prefabs->CameraTarget00_BeginRoad) : nullptr) {
      if (plat::GameObject* target = plat::Resources::Instantiate(*t, piece)) target->transform().SetPosition(car.transform().position());
    }
  }
  Reset();
}

void M_Repair::Fields(plat::FieldVisitor& f) { f("ButtonRepairRewardedVideo", ButtonRepairRewardedVideo); }

void RepairOff::OnEnable() {
  const auto& children = gameObject()->children();
  if (children.size() < 2) return;
  Level* level = CurrentLevel();
  int obstacles = 0;
  if (level) {
    for (const auto& r : level->Roads) obstacles += r && r->isObstacleRoad;
  }
  const bool second = M_AB::IsFeatureOn(AB::AdV2) && plat::AdsService::Instance().IsRewardedAvailable() && level &&
                      obstacles == 1;
  children[0]->SetActive(!second);
  children[1]->SetActive(second);
}
