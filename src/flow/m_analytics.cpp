/*
 * Reports each level event twice, first to analytics as a progression event, then to the
 * advertising service as a started or finished notice. Both carry the same number and object name,
 * so the calls belong where M_Level still holds the level concerned.
 */
#include "flow/m_analytics.h"

#include "flow/handler_binding.h"
#include "flow/level_labels.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "flow/player_record.h"
#include "platform/services/ads_service.h"
#include "platform/services/analytics.h"

PLAT_REGISTER_COMPONENT(M_Analytics);

namespace {
// Registration runs during static initialization; the manager itself is looked up only when an
// operation is called.
const bool kBound = [] {
  BindManagerOperation<M_Analytics>("LevelBegin", &M_Analytics::LevelBegin);
  BindManagerOperation<M_Analytics>("LevelComplete", &M_Analytics::LevelComplete);
  BindManagerOperation<M_Analytics>("LevelFail", &M_Analytics::LevelFail);
  return true;
}();
}  // namespace

std::string M_Analytics::CurrentLevelName() {
  M_Level* level = M_Level::I();
  Level* current = level ? level->CurrentLevel.get() : nullptr;
  return current ? current->gameObject()->name() : std::string();
}

void M_Analytics::LevelBegin() {
  int n = record::LevelNumber();
  std::string s = CurrentLevelName();
  plat::Analytics::Instance().AddProgressionEvent(plat::ProgressionStatus::Start, ProgressionName(n), s);
  // Level 12 with object Road goes out as "Level_12_Road" here, while analytics gets "Level_12"
  // and "Road" separately.
  plat::AdsService::Instance().GameStarted(LevelLabel(n, s));
}

void M_Analytics::LevelComplete() { LevelComplete(record::LevelNumber()); }

// Only the number comes from the caller; the name is still the current level's, so call this
// before CurrentLevel is replaced.
void M_Analytics::LevelComplete(int n) {
  std::string s = CurrentLevelName();
  plat::Analytics::Instance().AddProgressionEvent(plat::ProgressionStatus::Complete, ProgressionName(n), s);
  plat::AdsService::Instance().GameFinished(true, 0, LevelLabel(n, s));
}

void M_Analytics::LevelFail() {
  int n = record::LevelNumber();
  std::string s = CurrentLevelName();
  plat::Analytics::Instance().AddProgressionEvent(plat::ProgressionStatus::Fail, ProgressionName(n), s);
  plat::AdsService::Instance().GameFinished(false, 0, LevelLabel(n, s));
}
