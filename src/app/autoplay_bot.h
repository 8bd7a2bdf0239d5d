#pragma once
// The autoplay bot of `plimtor --autoplay [--levels N]`: plays as a patient player would. It
// starts the run from the menus, presses a level's start prompt after a moment that differs from
// one attempt to the next (a retry meets the timed traps at another point of their swing), holds
// the screen while the driving screen is up, spins the
// wheel of fortune when one is open, takes a continue once per level when it is offered (else
// retries) and goes on to the next level after a win. An advertisement placeholder on the screen
// (a windowed run's) is closed first, a rewarded video once its countdown has ended. At every level ending it prints one line:
//
//   level <number> <template> <car> <complete|fail> <distance> <coins> <game seconds> <wall ms>
//
// <number> is the stored level number when the level started, <distance> the roll-out distance
// of a won level (0 for a failed one), <coins> the change of the coin total since the level
// started, with the barrier payout the level is still owed. A bonus level's line goes on with "bonus <grade> crash <speed>" (the grade "ungraded"
// when the crash was too slow for one), a level whose nitro fired with "nitro". The bot taps the
// nitro button while the nitro takes taps and, in a bonus level, taps the gauge when its needle
// is in the green band. Other lines it prints never begin with "level" (a car whose position is
// no longer finite at an ending is reported as "autoplay: non-finite car position ..."). It
// stops after N level endings, and early, with a line saying why, when a level does not end
// within levelTimeout game seconds or none is ready to drive within readyTimeout.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/random_stream.h"

class BonusLevelController;
class Level;

class AutoplayBot {
 public:
  using Clock = std::chrono::steady_clock;

  // Where the lines go (stdout by default). Each line is flushed as it is printed: a soak reads
  // them through a pipe, and a game that crashes must not take its last levels' lines with it.
  std::function<void(const std::string&)> print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  // A level that has not ended after this many game seconds stops the bot.
  double levelTimeout = 600;
  // A level that is not ready to drive after this many game seconds stops the bot too.
  double readyTimeout = 60;

  // One step after a frame; false once `levels` endings were reported (or the bot gave up).
  bool Step(int levels);

  int endings() const { return endings_; }
  int completes() const { return completes_; }

  // Registers a bot as the app's autoplay (once, at start-up of the game library).
  static void Install();

 private:
  enum class Phase { WaitingForLevel, Driving, Ended };

  void OnNewLevel(Level* level);
  void Drive();
  void ReportEnding(bool complete);
  std::string WhereTheCarIs(const Level& level) const;
  // After an ending: the buttons a player presses to go on. True when one was pressed.
  bool GoOn();
  bool Click(const char* name);
  // While an advertisement is on the screen: lifts the finger and closes it as a player would.
  // True while one is shown (nothing under it takes presses).
  bool WatchAd();
  void Hold(bool hold);

  void WaitForLevel();
  // The bonus level's run once it has begun, else null.
  static BonusLevelController* BonusRun();
  // Taps on the bonus gauge while the needle is in the green band.
  void PlayBonus(BonusLevelController& bonus);
  // Taps on the nitro button while the nitro takes taps.
  void PlayNitro();

  Phase phase_ = Phase::WaitingForLevel;
  double waitingSince_ = 0;
  plat::Ref<Level> level_;
  int levelNumber_ = 0;
  std::string template_;
  std::string car_;
  double startGameTime_ = 0;
  Clock::time_point startWall_{};
  int startCoins_ = 0;
  bool holding_ = false;
  int continueLevelNumber_ = -1;
  bool wheelSpun_ = false;
  double endedAt_ = 0;
  double lastPress_ = -1;
  double lastNitroTap_ = -1;
  double lastBonusTap_ = -1;
  int endings_ = 0;
  int completes_ = 0;
  bool lastWasComplete_ = false;
  bool reportedComplete_ = false;
  // How long after the start prompt shows the bot presses it, drawn for every attempt, and when
  // this attempt's prompt was first seen (-1: not yet).
  plat::RandomStream dice_;
  bool diceSeeded_ = false;
  double startDelay_ = 0;
  double promptSince_ = -1;
};
