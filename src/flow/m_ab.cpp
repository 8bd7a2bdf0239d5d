#include "flow/m_ab.h"

#include <algorithm>

#include "flow/handler_binding.h"
#include "flow/m_game.h"
#include "flow/player_record.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/resources/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/ui/dropdown.h"

PLAT_REGISTER_COMPONENT(M_AB);

namespace {
const bool kBound = [] {
  // The debug list passes the chosen index; without one the list's current choice is used.
  BindManagerCall<M_AB>("ChangeAB", [](M_AB& ab, const plat::HandlerCall& c) {
    if (c.args.empty()) {
      ab.ChangeAB();
    } else {
      ab.ChangeABTo(c.IntArg(0));
    }
  });
  BindManagerOperation<M_AB>("DebugNextLevel", &M_AB::DebugNextLevel);
  return true;
}();

std::vector<std::string> VariantNames() {
  std::vector<std::string> names;
  for (std::string_view n : ABNames()) names.emplace_back(n);
  return names;
}
}  // namespace

bool M_AB::IsWinAB(AB aB) { return aB == AB::AdV2 || aB == AB::RepairRV || aB == AB::CarUpgrade; }

bool M_AB::IsFeatureOn(AB aB) {
  if (IsWinAB(aB)) return true;
  M_AB* ab = I();
  return ab && ab->CurrentAB == aB;
}

plat::GameObject* M_AB::DebugPanel() const {
  plat::Dropdown* list = ABChangeDropdown.get();
  if (!list) return nullptr;
  plat::GameObject* parent = list->gameObject()->parent();
  return parent ? parent : list->gameObject();
}

void M_AB::Awake() {
  // The manager is kept across reloads of the game scene. A reload brings a fresh copy from the
  // scene data; the fresh one takes over so a wiped record is assigned anew, and the old one goes.
  if (M_AB* previous = II.get(); previous && previous != this) {
    gameObject()->scene()->Destroy(previous->gameObject());
  }
  II = this;
  if (!gameObject()->parent()) gameObject()->scene()->DontDestroyOnLoad(gameObject());

  plat::GameObject* panel = DebugPanel();
  if (!IsDebug) {
    if (panel) panel->SetActive(false);
    return;
  }
  CurrentAB = static_cast<AB>(std::clamp(record::DebugAB(), 0, kABCount - 1));
  if (plat::Dropdown* list = ABChangeDropdown.get()) {
    list->ClearOptions();
    list->AddOptions(VariantNames());
    list->SetValueWithoutNotify(static_cast<int>(CurrentAB));
    list->RefreshShownValue();
  }
  if (panel) panel->SetActive(true);
}

void M_AB::Start() {
  ABList = VariantNames();
  if (IsDebug) return;
  AssignVariant();
  SetInterstitialConditions();
}

void M_AB::AssignVariant() {
  if (record::HasUserAB()) {
    int stored = record::UserAB();
    if (stored < 0 || stored >= kABCount) {
      plat::Log::Warning(name(), "UserAB " + std::to_string(stored) + " is no variant; using Control");
      stored = 0;
    }
    CurrentAB = static_cast<AB>(stored);
    return;
  }
  auto& ads = plat::AdsService::Instance();
  std::string cohort = ads.GetCohort();
  auto tests = ads.GetRunningTests();
  if (!tests || std::find(tests->begin(), tests->end(), cohort) == tests->end()) {
    // Not in a running test: keep the scene's variant and ask again at the next start.
    return;
  }
  auto it = std::find(ABList.begin(), ABList.end(), cohort);
  int index = it == ABList.end() ? 0 : int(it - ABList.begin());
  CurrentAB = static_cast<AB>(index);
  record::SetUserAB(index);
}

void M_AB::SetInterstitialConditions() {
  // 30 s before the first, none per run, 30 s between, at most 3 games between, no delay after
  // a rewarded video or an app-open advertisement.
  plat::AdsService::Instance().SetInterstitialConditions(30, -1, 30, 3, -1, -1);
}

void M_AB::ChangeAB() {
  plat::Dropdown* list = ABChangeDropdown.get();
  ChangeABTo(list ? list->value() : static_cast<int>(CurrentAB));
}

void M_AB::ChangeABTo(int selectedIndex) {
  record::Wipe();
  record::SetDebugAB(std::clamp(selectedIndex, 0, kABCount - 1));
  plat::SceneManager::LoadScene(0);
}

void M_AB::DebugNextLevel() {
  if (M_Game* game = M_Game::I()) game->GameComplete();
}

void M_AB::Fields(plat::FieldVisitor& f) {
  f("CurrentAB", CurrentAB);
  f("IsDebug", IsDebug);
  f("ABChangeDropdown", ABChangeDropdown);
}
