#include "app/autoplay_bot.h"

#include <cmath>
#include <cstdio>

#include "bonus/boost_gauge.h"
#include "bonus/bonus_level_controller.h"
#include "bonus/m_nitro.h"
#include "economy/m_coin.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "drivers/user_input.h"
#include "flow/pieces/level.h"
#include "platform/core/game_object.h"
#include "platform/core/handlers.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "flow/screens.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/waypoint_progress_tracker.h"
#include "platform/services/ads_service.h"
#include "platform/services/automation.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ad_placeholder.h"

namespace {
constexpr int kMainMenuScreen = screens::MainMenu;
constexpr int kDrivingScreen = screens::Driving;
constexpr int kFailScreen = screens::Fail;
constexpr int kCompleteScreen = screens::LevelComplete;
constexpr int kHoldPromptScreen = screens::HoldToDrive;
// A player needs a moment to react to a new screen.
constexpr double kReactionSeconds = 0.4;
// Before the first press on a level's start prompt a player takes a moment that differs from one
// attempt to the next, up to this much longer than the reaction. The traps run from the moment
// the level is built, so a car that always set off at the same moment would meet a timed trap
// at the same point of its swing on every retry, and fail it every time if that point is a bad
// one. The spread is longer than a hammer row's swing.
constexpr double kStartSpreadSeconds = 1.2;
// How long after the finish the bot waits for the result screen before reporting anyway.
constexpr double kResultWaitSeconds = 20;
// A player taps the nitro button about ten times a second.
constexpr double kNitroTapSeconds = 0.1;
// Taps on the bonus gauge: inside this part of the green band, and not in quick succession.
constexpr float kBonusAimLow = 44, kBonusAimHigh = 56;
constexpr double kBonusTapSeconds = 0.3;

double Now() { return plat::Time::timeAsDouble(); }

int TotalCoins() { return plat::PrefStore::Instance().GetInt("TotalCoin", 0); }

// The barrier payout of a won level may come after its result screen (the nitro's end-road run
// pays it when the car stops, in the bonus level's slow motion much later): a level's coins are
// what it paid so far and what it is owed.
int CoinsOwed() {
  M_Coin* coin = M_Coin::I();
  return coin ? coin->BarrierPayoutOwed() : 0;
}

bool Shown(int screen) {
  M_Menu* menu = M_Menu::I();
  return menu && menu->IsShown(screen);
}

bool WheelOpen() {
  return plat::Automation::HasCondition("wheel_closed") && !plat::Automation::TestCondition("wheel_closed", "");
}

std::string Format(const char* fmt, auto... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}
}  // namespace

bool AutoplayBot::Click(const char* name) {
  auto& click = plat::Automation::actions().click;
  if (!click) return false;
  if (!click(name).empty()) return false;
  lastPress_ = Now();
  return true;
}

void AutoplayBot::Hold(bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  if (auto& fingers = plat::Automation::actions().setFingers) fingers(hold ? 1 : 0);
}

void AutoplayBot::OnNewLevel(Level* level) {
  M_Level* m = M_Level::I();
  level_ = level;
  levelNumber_ = m->LevelNumber();
  template_ = m->CurrentLevelTemplate;
  plat::GameObject* car = m->CurrentCar.get();
  car_ = car ? car->name() : "none";
  startGameTime_ = Now();
  startWall_ = Clock::now();
  startCoins_ = TotalCoins();
  wheelSpun_ = false;
  // Its own stream, seeded from the game's seed: the bot's draws shift none of the game's, and a
  // run with the same seed still repeats.
  if (!diceSeeded_) {
    dice_.Seed(plat::Random::seed() * 131 + 17);
    diceSeeded_ = true;
  }
  startDelay_ = kReactionSeconds + dice_.Range(0.0f, float(kStartSpreadSeconds));
  promptSince_ = -1;
  phase_ = Phase::Driving;
}

void AutoplayBot::WaitForLevel() {
  phase_ = Phase::WaitingForLevel;
  waitingSince_ = Now();
}

BonusLevelController* AutoplayBot::BonusRun() {
  BonusLevelController* bonus = BonusLevelController::Find();
  return bonus && bonus->_gameStarted ? bonus : nullptr;
}

void AutoplayBot::PlayBonus(BonusLevelController& bonus) {
  // Every press on the gauge is a tap: no finger rests on the screen, and a tap comes only when
  // the needle swings through the green band.
  Hold(false);
  if (bonus.CrashSpeed != 0 || Now() - lastBonusTap_ < kBonusTapSeconds) return;
  if (bonus.BoostRange > kBonusAimLow && bonus.BoostRange < kBonusAimHigh) {
    if (auto& tap = plat::Automation::actions().tap) tap();
    lastBonusTap_ = Now();
  }
}

void AutoplayBot::PlayNitro() {
  M_Nitro* nitro = M_Nitro::I();
  if (!nitro || !nitro->IsWorkingNitroOn || nitro->nitroSliderValue <= -1) return;
  if (Now() - lastNitroTap_ < kNitroTapSeconds) return;
  if (Click("ButtonTapTapTap")) lastNitroTap_ = Now();
}

void AutoplayBot::Drive() {
  // The wheel of fortune comes first: a player taps to spin, then takes the car it lands on.
  if (WheelOpen()) {
    Hold(false);
    if (Now() - lastPress_ < kReactionSeconds) return;
    if (Click("TapToSpinButton") || Click("TapToSpinButtonUI")) {
      wheelSpun_ = true;
      return;
    }
    if (Click("ButtonNoThanks") || Click("ButtonNoThanksUI")) return;
    if (!wheelSpun_ && plat::HandlerRegistry::Has("M_WheelOfFortune.TapToSpin")) {
      plat::HandlerRegistry::Call("M_WheelOfFortune.TapToSpin", {});
      lastPress_ = Now();
      wheelSpun_ = true;
    }
    return;
  }
  if (M_Menu::SelectedSN00 == kDrivingScreen) {
    if (BonusLevelController* bonus = BonusRun()) {
      PlayBonus(*bonus);
      return;
    }
    Hold(true);
    return;
  }
  Hold(false);
  if (Now() - lastPress_ < kReactionSeconds) return;
  // The start prompt of this attempt is pressed once the bot's moment for it has come.
  if (Shown(kHoldPromptScreen)) {
    if (promptSince_ < 0) promptSince_ = Now();
    if (Now() - promptSince_ < startDelay_) return;
  }
  // Off the driving screen: a press on the level-start prompt (or the upgrade panel's close
  // control) leads into it, and so does the main menu's play button; without any of them, the
  // handler those controls are bound to.
  if (Shown(kHoldPromptScreen) || Shown(kMainMenuScreen)) {
    if (Click("HoldToDriveArea") || Click("UpgradeCloseButton") || Click("PlayButton")) return;
    if (plat::HandlerRegistry::Call("M_Game.HandClose", {})) lastPress_ = Now();
  }
}

// What a level that never ends looks like, for the line that says so: where the car is, on which
// road piece, how fast it goes and advances, and what the screen shows.
std::string AutoplayBot::WhereTheCarIs(const Level& level) const {
  M_Level* m = M_Level::I();
  plat::GameObject* car = m ? m->CurrentCar.get() : nullptr;
  if (!car) return "no car";
  const plat::Vec3 p = car->transform().position();
  const auto* body = car->GetComponent<plat::Rigidbody>();
  const float speed = body ? glm::length(body->velocity()) : 0.0f;
  const auto* tracker = car->GetComponentInChildren<plat::WaypointProgressTracker>(true);
  const UserInput* input = car->GetComponent<UserInput>();
  const Road* road = input ? input->CurrentHitRoad.get() : nullptr;
  std::string screens;
  if (M_Menu* menu = M_Menu::I()) {
    for (int i : menu->ShownScreens()) screens += (screens.empty() ? "" : ",") + std::to_string(i);
  }
  return Format("car at %.1f %.1f %.1f, speed %.1f, on road %d, progress %.1f advancing %.2f, stuck timer %.2f, "
                "screens %s, %s",
                p.x, p.y, p.z, speed, road ? level.RoadIndexOf(road->gameObject()) : -1,
                tracker ? tracker->progressDistance() : -1.0f, tracker ? tracker->speed() : -1.0f,
                input ? input->failTimer : -1.0f, screens.c_str(), holding_ ? "held" : "not held");
}

void AutoplayBot::ReportEnding(bool complete) {
  M_Level* m = M_Level::I();
  BonusLevelController* bonus = BonusLevelController::Find();
  int distance = complete && m && !bonus ? m->LevelEndDistance() : 0;
  double gameSeconds = endedAt_ - startGameTime_;
  long long wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - startWall_).count();
  std::string line = Format("level %d %s %s %s %d %d %.2f %lld", levelNumber_, template_.c_str(), car_.c_str(),
                            complete ? "complete" : "fail", distance, TotalCoins() + CoinsOwed() - startCoins_, gameSeconds,
                            wallMs);
  // A bonus level adds its grade (a crash too slow for one is "ungraded") and crash speed; a
  // level whose nitro fired says so.
  if (bonus) {
    const std::string grade = bonus->Grade();
    line += Format(" bonus %s crash %.2f", grade.empty() ? "ungraded" : grade.c_str(), bonus->CrashSpeed);
  } else if (M_Nitro* nitro = M_Nitro::I(); nitro && nitro->IsNitroActive) {
    line += " nitro";
  }
  print(line);
  ++endings_;
  if (complete) ++completes_;
  lastWasComplete_ = complete;
  // A car thrown to infinity by bad physics values ends its level too; long runs look for this.
  if (plat::GameObject* car = m ? m->CurrentCar.get() : nullptr) {
    const plat::Vec3 p = car->transform().position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      print(Format("autoplay: non-finite car position at level %d (%s)", levelNumber_, car_.c_str()));
    }
  }
}

bool AutoplayBot::GoOn() {
  if (Now() - lastPress_ < kReactionSeconds) return false;
  if (lastWasComplete_) {
    return Click("NextLevelButton") || Click("BonusLevelContinueButton");
  }
  if (!Shown(kFailScreen)) return false;
  // One continue per level when the offer is there; after that, a plain retry.
  if (continueLevelNumber_ != levelNumber_ && Click("ContinueButton")) {
    continueLevelNumber_ = levelNumber_;
    return true;
  }
  return Click("RetryButton") || Click("NoThanksButtonFail");
}

bool AutoplayBot::WatchAd() {
  // The bot opens no consent settings; the advertisements it meets are the flow's own.
  if (!plat::AdsService::Instance().IsShowingAd()) return false;
  plat::Scene* scene = plat::Scene::Current();
  plat::AdPlaceholderPanel* ad = scene ? scene->FindObjectOfType<plat::AdPlaceholderPanel>() : nullptr;
  if (!ad || ad->finished()) return false;
  // An advertisement covers every screen and takes every press: the finger comes off, and the
  // close button is pressed once it can be (a rewarded video after its countdown, so it pays).
  Hold(false);
  if (Now() - lastPress_ < kReactionSeconds) return true;
  if (ad->kind == plat::AdPlaceholderPanel::Kind::Rewarded && !ad->countdownEnded()) return true;
  Click("AdCloseButton");
  return true;
}

bool AutoplayBot::Step(int levels) {
  if (levels > 0 && endings_ >= levels) return false;
  if (WatchAd()) return true;
  M_Level* m = M_Level::I();
  Level* current = m ? m->CurrentLevel.get() : nullptr;
  bool ready = current && !m->IsWorkingCreateLevel;

  switch (phase_) {
    case Phase::WaitingForLevel:
      if (ready && current != level_.get()) {
        OnNewLevel(current);
        return true;
      }
      if (Now() - waitingSince_ > readyTimeout) {
        print(Format("autoplay: no level was ready to drive within %.0f game seconds (stored level %d); stopping",
                     readyTimeout, plat::PrefStore::Instance().GetInt("LevelNumber", 0)));
        return false;
      }
      // Before the first level exists, the main menu may stand in the way.
      if (!current && Shown(kMainMenuScreen) && Now() - lastPress_ > kReactionSeconds) Click("PlayButton");
      return true;

    case Phase::Driving:
      if (!current || current != level_.get()) {
        // Torn down without an ending (a skip or a debug jump): start over with the new one.
        Hold(false);
        WaitForLevel();
        return true;
      }
      if (current->IsLevelFail) {
        Hold(false);
        endedAt_ = Now();
        ReportEnding(false);
        phase_ = Phase::Ended;
        reportedComplete_ = true;
        return !(levels > 0 && endings_ >= levels);
      }
      if (current->IsLevelComplete) {
        // The car rolls out along the end road by itself; the finger is lifted.
        Hold(false);
        endedAt_ = Now();
        phase_ = Phase::Ended;
        lastWasComplete_ = true;
        reportedComplete_ = false;
        return true;
      }
      if (Now() - startGameTime_ > levelTimeout) {
        print(Format("autoplay: level %d (%s) did not end within %.0f game seconds; stopping (%s)", levelNumber_,
                     template_.c_str(), levelTimeout, WhereTheCarIs(*current).c_str()));
        return false;
      }
      Drive();
      return true;

    case Phase::Ended:
      PlayNitro();
      if (lastWasComplete_ && !reportedComplete_) {
        // A win is reported once the result screen is up, when the roll-out distance is known.
        if (current && current == level_.get() && !Shown(kCompleteScreen) && Now() - endedAt_ < kResultWaitSeconds)
          return true;
        reportedComplete_ = true;
        ReportEnding(true);
        if (levels > 0 && endings_ >= levels) return false;
      }
      if (!current || current != level_.get()) {
        WaitForLevel();
        return true;
      }
      GoOn();
      return true;
  }
  return true;
}

void AutoplayBot::Install() {
  static AutoplayBot bot;
  plat::Automation::SetAutoplay([](int levels) { return bot.Step(levels); });
}

namespace {
const bool kInstalled = [] {
  AutoplayBot::Install();
  return true;
}();
}  // namespace
