/*
 * Simulates an advertising service: calls are recorded as JSON, and outcomes come from the
 * settings or from a presenter that puts the advertisement on screen. Answers to the game go
 * through Defer into a queue that Update empties, so Update must run regularly for callbacks to
 * arrive and for the pacing clock to move. Interstitials are held back by conditions measured
 * against that clock, the last shown advertisements and the count of finished games. Reset starts
 * a new generation, which cuts off presenters still finishing older advertisements.
 */
#include "platform/services/ads_service.h"

#include "platform/core/bounded_history.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"

namespace plat {
namespace {

// A negative value means the condition is off, which the record shows as null.
nlohmann::json SecondsOrNull(double seconds) {
  return seconds < 0 ? nlohmann::json(nullptr) : nlohmann::json(seconds);
}

nlohmann::json TestsJson(const std::optional<std::vector<std::string>>& tests) {
  return tests ? nlohmann::json(*tests) : nlohmann::json(nullptr);
}

void WarnSetting(const std::string& key, const char* expected) {
  Log::Warning("Ad settings: \"" + key + "\" must be " + expected + "; ignored");
}

}  // namespace

AdsService& AdsService::Instance() {
  static AdsService service;
  return service;
}

// Keys are applied one by one, so a rejected value does not stop the others from taking effect.
void AdsService::ApplySettings(const nlohmann::json& settings) {
  if (!settings.is_object()) {
    Log::Warning("Ad settings must be an object; ignored");
    return;
  }
  for (const auto& [key, value] : settings.items()) {
    if (key == "rewarded_available") {
      if (value.is_boolean()) settings_.rewardedAvailable = value.get<bool>();
      else WarnSetting(key, "true or false");
    } else if (key == "rewarded_result") {
      if (value == "watched") settings_.rewardedWatched = true;
      else if (value == "closed") settings_.rewardedWatched = false;
      else WarnSetting(key, "\"watched\" or \"closed\"");
    } else if (key == "cohort") {
      if (value.is_string()) settings_.cohort = value.get<std::string>();
      else WarnSetting(key, "a string");
    } else if (key == "running_tests") {
      // An empty array passes this test and gives an empty list, which is distinct from null: null
      // leaves no list at all.
      const bool allStrings =
          value.is_array() && std::all_of(value.begin(), value.end(),
                                          [](const nlohmann::json& v) { return v.is_string(); });
      if (value.is_null()) settings_.runningTests.reset();
      else if (allStrings) settings_.runningTests = value.get<std::vector<std::string>>();
      else WarnSetting(key, "a list of strings or null");
    } else if (key == "consent_applies") {
      if (value.is_boolean()) settings_.consentApplies = value.get<bool>();
      else WarnSetting(key, "true or false");
    } else if (key == "placeholders") {
      if (value.is_boolean()) settings_.placeholders = value.get<bool>();
      else WarnSetting(key, "true or false");
    } else {
      Log::Warning("Ad settings: unknown key \"" + key + "\"; ignored");
    }
  }
}

void AdsService::Update(double unscaledNow) {
  now_ = unscaledNow;
  // Callbacks queued while these run wait for the next update.
  delivering_.swap(pending_);
  // The loop walks delivering_ while Defer appends to pending_, so a callback may queue more work
  // without disturbing the iteration.
  for (Callback& callback : delivering_) {
    if (callback) callback();
  }
  delivering_.clear();
}

void AdsService::Defer(Callback callback) { pending_.push_back(std::move(callback)); }

void AdsService::Record(nlohmann::json call) {
  calls_.push_back(std::move(call));
  KeepRecent(calls_, droppedCalls_);
}

// Call numbers keep counting while old records are dropped from the front. With 10 dropped and 5
// kept, numbers 10 to 14 resolve: 12 gives calls_[2], while 9 and 15 give null. The first
// comparison also keeps the unsigned subtraction from wrapping.
nlohmann::json* AdsService::CallRecord(size_t n) {
  return n >= droppedCalls_ && n - droppedCalls_ < calls_.size() ? &calls_[n - droppedCalls_] : nullptr;
}

void AdsService::ShowBanner() {
  bannerShown_ = true;
  Record({{"call", "show_banner"}});
}

void AdsService::HideBanner() {
  bannerShown_ = false;
  Record({{"call", "hide_banner"}});
}

void AdsService::SetInterstitialConditions(double firstDelaySec, double firstPerRunDelaySec,
                                           double betweenSec, int gamesBetween,
                                           double afterRewardedSec, double afterAppOpenSec) {
  conditions_ = {firstDelaySec, firstPerRunDelaySec, betweenSec,
                 gamesBetween,  afterRewardedSec,    afterAppOpenSec};
  Record({{"call", "set_interstitial_conditions"},
          {"first_delay", SecondsOrNull(firstDelaySec)},
          {"first_per_run_delay", SecondsOrNull(firstPerRunDelaySec)},
          {"between", SecondsOrNull(betweenSec)},
          {"games_between", gamesBetween < 0 ? nlohmann::json(nullptr) : nlohmann::json(gamesBetween)},
          {"after_rewarded", SecondsOrNull(afterRewardedSec)},
          {"after_app_open", SecondsOrNull(afterAppOpenSec)}});
}

// The first condition that keeps an interstitial back now, or empty when none does.
std::string AdsService::BlockingCondition() const {
  const InterstitialConditions& c = conditions_;
  if (showingAd_) return "busy";
  // Applies only until the first interstitial is shown. Delays of 30 and 60 block until 60; if
  // both are -1 the maximum is negative and the check is skipped.
  if (!lastInterstitialAt_) {
    const double firstDelay = std::max(c.firstDelaySec, c.firstPerRunDelaySec);
    if (firstDelay >= 0 && now_ < firstDelay) return "first_delay";
  } else if (c.betweenSec >= 0 && now_ - *lastInterstitialAt_ < c.betweenSec) {
    // With a gap of 120 seconds and a cap of 3 games, an attempt 40 seconds after the last
    // interstitial is blocked after 2 finished games but gets past this check after 3. The
    // rewarded check below still applies.
    const bool gameCapReached =
        c.gamesBetween >= 0 && gamesFinishedSinceInterstitial_ >= c.gamesBetween;
    if (!gameCapReached) return "between";
  }
  if (c.afterRewardedSec >= 0 && lastRewardedAt_ && now_ - *lastRewardedAt_ < c.afterRewardedSec) {
    return "after_rewarded";
  }
  return {};
}

bool AdsService::IsInterstitialDue() const { return BlockingCondition().empty(); }

bool AdsService::ShowInterstitial() {
  const std::string blocked = BlockingCondition();
  const bool shown = blocked.empty();
  Record({{"call", "show_interstitial"},
          {"shown", shown},
          {"blocked_by", shown ? nlohmann::json(nullptr) : nlohmann::json(blocked)}});
  if (!shown) return false;
  // The gap runs from the moment of showing, not of closing. Refused attempts return earlier and
  // leave both the time and the game count untouched.
  lastInterstitialAt_ = now_;
  gamesFinishedSinceInterstitial_ = 0;
  if (presenter_) {
    // Set before presenting because the presenter may finish at once; setting it afterwards would
    // leave the service busy for good. Without a presenter nothing occupies the screen, so the
    // flag stays false.
    showingAd_ = true;
    const int generation = generation_;
    presenter_->PresentInterstitial([this, generation] {
      if (generation == generation_) showingAd_ = false;
    });
  }
  return true;
}

bool AdsService::IsRewardedAvailable() const { return settings_.rewardedAvailable && !showingAd_; }

void AdsService::ShowRewarded(BoolCallback onFinished) {
  const bool available = IsRewardedAvailable();
  // The number the next record will have. A plain position in calls_ would go stale once older
  // records are dropped while the video plays.
  const size_t index = droppedCalls_ + calls_.size();
  Record({{"call", "show_rewarded"}, {"available", available}, {"watched", false}});
  if (!available) {
    Defer([onFinished = std::move(onFinished)] {
      if (onFinished) onFinished(false);
    });
    return;
  }
  if (!presenter_) {
    // With no presenter the outcome is settled here, yet onFinished still waits for an Update.
    FinishRewarded(index, settings_.rewardedWatched, std::move(onFinished));
    return;
  }
  showingAd_ = true;
  // Marks the record as undecided until the presenter reports; the record may already be gone by
  // then, hence the null checks.
  if (nlohmann::json* record = CallRecord(index)) (*record)["pending"] = true;
  const int generation = generation_;
  presenter_->PresentRewarded(
      [this, index, generation, onFinished = std::move(onFinished)](bool watched) mutable {
        // After a Reset the late result is discarded, and onFinished is not called.
        if (generation != generation_) return;
        showingAd_ = false;
        if (nlohmann::json* record = CallRecord(index)) record->erase("pending");
        FinishRewarded(index, watched, std::move(onFinished));
      });
}

void AdsService::FinishRewarded(size_t recordIndex, bool watched, BoolCallback onFinished) {
  if (nlohmann::json* record = CallRecord(recordIndex)) (*record)["watched"] = watched;
  // Closing the video early also starts the after-rewarded wait; a request refused as unavailable
  // never gets here.
  lastRewardedAt_ = now_;
  Defer([watched, onFinished = std::move(onFinished)] {
    if (onFinished) onFinished(watched);
  });
}

void AdsService::GameStarted(std::string_view label) {
  Record({{"call", "game_started"}, {"label", std::string(label)}});
}

void AdsService::GameFinished(bool won, int64_t score, std::string_view label) {
  ++gamesFinishedSinceInterstitial_;
  Record({{"call", "game_finished"}, {"won", won}, {"score", score}, {"label", std::string(label)}});
}

std::string AdsService::GetCohort() {
  Record({{"call", "get_cohort"}, {"cohort", settings_.cohort}});
  return settings_.cohort;
}

std::optional<std::vector<std::string>> AdsService::GetRunningTests() {
  Record({{"call", "get_running_tests"}, {"tests", TestsJson(settings_.runningTests)}});
  return settings_.runningTests;
}

void AdsService::ConsentApplies(BoolCallback onAnswer) {
  // The answer is fixed at the time of the call, so settings applied before delivery do not change
  // it.
  const bool applies = settings_.consentApplies;
  Record({{"call", "consent_applies"}, {"applies", applies}});
  Defer([applies, onAnswer = std::move(onAnswer)] {
    if (onAnswer) onAnswer(applies);
  });
}

void AdsService::ShowConsentBanner() {
  // The banner only appears to players under consent rules.
  Record({{"call", "show_consent_banner"}, {"shown", settings_.consentApplies}});
}

void AdsService::ShowConsentSettings(Callback onClosed) {
  Record({{"call", "show_consent_settings"}});
  // Both paths go through Defer, so onClosed comes from an Update even when the presenter finishes
  // immediately. This screen does not set showingAd_, so it does not hold back advertisements.
  auto closed = [this, onClosed = std::move(onClosed)]() mutable { Defer(std::move(onClosed)); };
  if (presenter_) presenter_->PresentConsentSettings(std::move(closed));
  else closed();
}

void AdsService::ShowCrossPromo() {
  crossPromoShown_ = true;
  Record({{"call", "show_cross_promo"}});
}

void AdsService::HideCrossPromo() {
  crossPromoShown_ = false;
  Record({{"call", "hide_cross_promo"}});
}

void AdsService::Reset() {
  // Finish callbacks handed out earlier now carry an old generation, so they cannot clear
  // showingAd_ for a newer advertisement or write into the new records.
  ++generation_;
  conditions_ = {};
  now_ = 0;
  lastInterstitialAt_.reset();
  lastRewardedAt_.reset();
  gamesFinishedSinceInterstitial_ = 0;
  bannerShown_ = false;
  crossPromoShown_ = false;
  showingAd_ = false;
  // Callbacks still queued here are dropped without being called.
  pending_.clear();
  calls_ = nlohmann::json::array();
  droppedCalls_ = 0;
}

}  // namespace plat
