#pragma once
// The publisher's advertising service, simulated. It holds every call the game makes (banner,
// interstitial with display conditions, rewarded video, game notices, cohort and running tests,
// consent, cross-promotion), records each one in order for the state dump, and answers from
// settings that scripts apply. A presenter, when set, shows full-screen placeholders for the
// videos in the windowed game; without one the outcomes resolve from the settings.
//
// Callbacks the game passes in are always delivered from a later Update() on the main thread,
// never inside the call that asked for them.
//
// Interstitial pacing (each condition is skipped when its value is negative):
//   - firstDelaySec / firstPerRunDelaySec: the first interstitial of this run waits until that
//     many seconds have passed since the app started. The simulation keeps nothing between runs,
//     so "the first ever" and "the first of this run" coincide; the larger of the two applies.
//   - betweenSec: after an interstitial, the next one waits that many seconds ...
//   - gamesBetween: ... unless that many games have finished since it: the game count caps how
//     many games may pass without an interstitial, so a short-level player still sees one every
//     gamesBetween games even inside the time gap.
//   - afterRewardedSec: no interstitial until that many seconds after a rewarded video closed.
//   - afterAppOpenSec: seconds after an app-open advertisement; the simulation shows none, so
//     the condition never blocks (it is recorded).
// Nothing is shown while another advertisement is on screen. Time is the unscaled clock given
// to Update(), counted from the app's start.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace plat {

struct InterstitialConditions {
  double firstDelaySec = -1;
  double firstPerRunDelaySec = -1;
  double betweenSec = -1;
  int gamesBetween = -1;
  double afterRewardedSec = -1;
  double afterAppOpenSec = -1;
};

// The outcomes the simulated service gives; scripts change them through ApplySettings.
struct AdSettings {
  bool rewardedAvailable = true;
  bool rewardedWatched = true;  // "rewarded_result": "watched" or "closed"
  std::string cohort;
  std::optional<std::vector<std::string>> runningTests = std::vector<std::string>{};
  bool consentApplies = false;
  // "placeholders": a headless run shows the windowed game's on-screen advertisements too, so a
  // run can be played through them without a window.
  bool placeholders = false;
};

// Shows the advertisements on screen (the windowed game's full-screen placeholder with a
// countdown and a close button). Each Present call must later call its `finish` exactly once;
// it may do so from any later frame on the main thread, or even at once.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // `watched` tells whether the player sat through the countdown.
  virtual void PresentRewarded(std::function<void(bool watched)> finish) = 0;
  virtual void PresentInterstitial(std::function<void()> finish) = 0;
  virtual void PresentConsentSettings(std::function<void()> finish) = 0;
};

class AdsService {
 public:
  using BoolCallback = std::function<void(bool)>;
  using Callback = std::function<void()>;

  // The service the game uses.
  static AdsService& Instance();

  // Takes any of "rewarded_available" (bool), "rewarded_result" ("watched" or "closed"),
  // "cohort" (string), "running_tests" (list of strings or null), "consent_applies" (bool),
  // "placeholders" (bool, read by the app at start);
  // keys not given keep their value. Unknown keys and wrong types are logged and ignored.
  void ApplySettings(const nlohmann::json& settings);
  const AdSettings& Settings() const { return settings_; }
  // Not owned; null removes it. Must outlive its use by the service.
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

  // Advances the service's clock (unscaled seconds since the app started) and delivers the
  // callbacks queued before this call.
  void Update(double unscaledNow);
  double Now() const { return now_; }

  void ShowBanner();
  void HideBanner();
  bool IsBannerShown() const { return bannerShown_; }

  void SetInterstitialConditions(double firstDelaySec, double firstPerRunDelaySec,
                                 double betweenSec, int gamesBetween, double afterRewardedSec,
                                 double afterAppOpenSec);
  const InterstitialConditions& Conditions() const { return conditions_; }
  // Whether the conditions allow an interstitial now (not recorded).
  bool IsInterstitialDue() const;
  // Shows one when the conditions allow; returns whether it was shown.
  bool ShowInterstitial();

  bool IsRewardedAvailable() const;
  // `onFinished(watched)` arrives from a later Update(); false when none was available or the
  // player closed it early. Rewards are granted only on true.
  void ShowRewarded(BoolCallback onFinished);

  void GameStarted(std::string_view label);
  void GameFinished(bool won, int64_t score, std::string_view label);

  std::string GetCohort();
  // Absent when the service has no test list.
  std::optional<std::vector<std::string>> GetRunningTests();

  void ConsentApplies(BoolCallback onAnswer);
  void ShowConsentBanner();
  void ShowConsentSettings(Callback onClosed);

  void ShowCrossPromo();
  void HideCrossPromo();
  bool IsCrossPromoShown() const { return crossPromoShown_; }

  bool IsShowingAd() const { return showingAd_; }

  // The recent calls in order (the last kKeptRecords), each {"call": name, ...arguments and
  // outcome}; DroppedCalls() counts the older ones let go.
  const nlohmann::json& Calls() const { return calls_; }
  size_t DroppedCalls() const { return droppedCalls_; }
  // Forgets the calls, the pacing history and the clock; settings and presenter stay.
  void Reset();

 private:
  std::string BlockingCondition() const;
  void Record(nlohmann::json call);
  void Defer(Callback callback);
  void FinishRewarded(size_t recordIndex, bool watched, BoolCallback onFinished);

  AdSettings settings_;
  InterstitialConditions conditions_;
  AdPresenter* presenter_ = nullptr;
  double now_ = 0;
  std::optional<double> lastInterstitialAt_;
  std::optional<double> lastRewardedAt_;
  int gamesFinishedSinceInterstitial_ = 0;
  bool bannerShown_ = false;
  bool crossPromoShown_ = false;
  bool showingAd_ = false;
  // Bumped by Reset so a presenter finishing an advertisement from before it changes nothing.
  int generation_ = 0;
  std::vector<Callback> pending_;
  std::vector<Callback> delivering_;
  nlohmann::json calls_ = nlohmann::json::array();
  size_t droppedCalls_ = 0;
  // The record of call number n (counted from the first), or null once it was let go.
  nlohmann::json* CallRecord(size_t n);
};

}  // namespace plat
