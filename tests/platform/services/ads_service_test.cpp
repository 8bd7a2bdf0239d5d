/*
 * Checks an ad service that takes its clock from Update and keeps a JSON record of what was asked
 * of it. Interstitials are decided at once from pacing conditions, the current time and the games
 * finished, whereas rewarded and consent answers wait for a later Update. A presenter, when set,
 * keeps an ad open until its finish function is called; without one, the settings decide the
 * outcome. The tests compare return values and callbacks with the last entry of Calls().
 */
#include "platform/services/ads_service.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace plat {
namespace {

// The service is new for each test; only the log is global, so it is emptied and its echo muted
// here.
class AdsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearEntries();
  }
  void TearDown() override { Log::SetEcho(true); }
  AdsService ads;
};

// The game's pacing: 30 s before the first, 30 s between, at most 3 games between.
TEST_F(AdsServiceTest, InterstitialPacingFollowsTheConditions) {
  // The conditions in use are the first delay, the gap in seconds and the cap in games; -1 turns a
  // condition off.
  ads.SetInterstitialConditions(30, -1, 30, 3, -1, -1);
  // One moment of the run. The games finish before the clock moves to now, and blockedBy is the
  // recorded reason, or null when the ad shows.
  struct Step {
    double now;
    int gamesFinishedBefore;
    bool shown;
    const char* blockedBy;
  };
  // The steps share one service, so their order matters: an ad that shows restarts both the gap
  // and the game count. At 55 only 25 s have passed since the ad at 30, but 0 + 2 + 1 = 3 games
  // have finished. The game finished before 29.9 does not count, or the ad would already show at
  // 50. At 70 the gap since 55 is 15 s; at 85 it is exactly 30, which is enough.
  const Step steps[] = {
      {0, 0, false, "first_delay"},
      {29.9, 1, false, "first_delay"},
      {30, 0, true, nullptr},
      {45, 0, false, "between"},
      {50, 2, false, "between"},  // two games since the last one: not yet the cap
      {55, 1, true, nullptr},     // third game: the cap lets it through inside the gap
      {70, 0, false, "between"},
      {85, 0, true, nullptr},     // 30 s after the last one
      {86, 5, true, nullptr},     // five games since: the cap again
  };
  for (const Step& step : steps) {
    for (int g = 0; g < step.gamesFinishedBefore; ++g) ads.GameFinished(false, 0, "Level_0_x");
    ads.Update(step.now);
    SCOPED_TRACE("at " + std::to_string(step.now));
    // Asked before the attempt, because an ad that shows restarts the gap. The question must give
    // the same answer and leave the outcome unchanged.
    EXPECT_EQ(ads.IsInterstitialDue(), step.shown);
    EXPECT_EQ(ads.ShowInterstitial(), step.shown);
    const nlohmann::json& last = ads.Calls().back();
    EXPECT_EQ(last["call"], "show_interstitial");
    EXPECT_EQ(last["shown"], step.shown);
    if (step.blockedBy) EXPECT_EQ(last["blocked_by"], step.blockedBy);
    else EXPECT_TRUE(last["blocked_by"].is_null());
  }
}

TEST_F(AdsServiceTest, WithoutConditionsEveryInterstitialShows) {
  for (double t : {0.0, 0.1, 0.2}) {
    ads.Update(t);
    EXPECT_TRUE(ads.ShowInterstitial());
  }
}

TEST_F(AdsServiceTest, LargerOfTheFirstDelaysApplies) {
  // Both first delays are set, to 10 and 20. A time of 15 passes one but not the other, and 20
  // meets the larger exactly.
  ads.SetInterstitialConditions(10, 20, -1, -1, -1, -1);
  ads.Update(15);
  EXPECT_FALSE(ads.ShowInterstitial());
  ads.Update(20);
  EXPECT_TRUE(ads.ShowInterstitial());
  ads.Update(20.5);  // no gap rule
  EXPECT_TRUE(ads.ShowInterstitial());
}

TEST_F(AdsServiceTest, RewardedVideoHoldsBackInterstitials) {
  // Only the wait of 20 s after a rewarded video is on.
  ads.SetInterstitialConditions(-1, -1, -1, -1, 20, -1);
  ads.Update(5);
  EXPECT_TRUE(ads.ShowInterstitial());  // no rewarded video yet
  ads.ShowRewarded([](bool) {});
  ads.Update(10);
  EXPECT_FALSE(ads.ShowInterstitial());
  EXPECT_EQ(ads.Calls().back()["blocked_by"], "after_rewarded");
  // The video was asked for at 5 and answered in the Update at 10. Showing at 25 means that the 20
  // s count from the request; counted from the answer, only 15 would have passed.
  ads.Update(25);
  EXPECT_TRUE(ads.ShowInterstitial());
}

TEST_F(AdsServiceTest, ConditionsAreRecordedWithNoneAsNull) {
  ads.SetInterstitialConditions(30, -1, 30, 3, -1, -1);
  const nlohmann::json& call = ads.Calls().back();
  EXPECT_EQ(call["call"], "set_interstitial_conditions");
  EXPECT_EQ(call["first_delay"], 30.0);
  // A condition passed as -1 is recorded as null, so it cannot be read as a delay of minus one
  // second.
  EXPECT_TRUE(call["first_per_run_delay"].is_null());
  EXPECT_EQ(call["games_between"], 3);
  EXPECT_TRUE(call["after_app_open"].is_null());
}

// Settings for one rewarded video and what should come of it. Availability is checked before the
// request and again in its record.
struct RewardedCase {
  const char* name;
  nlohmann::json settings;
  bool expectAvailable;
  bool expectWatched;
};

// Joins the fixture to a parameter, so each case runs on a fresh service.
class RewardedOutcome : public AdsServiceTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOutcome, CallbackReportsTheOutcomeOneUpdateLater) {
  const RewardedCase& c = GetParam();
  ads.ApplySettings(c.settings);
  EXPECT_EQ(ads.IsRewardedAvailable(), c.expectAvailable);
  int calls = 0;
  // Starts as the opposite of the expected outcome, so a callback that did not run cannot pass by
  // chance.
  bool watched = !c.expectWatched;
  ads.ShowRewarded([&](bool w) {
    ++calls;
    watched = w;
  });
  EXPECT_EQ(calls, 0) << "delivered inside the call that asked";
  ads.Update(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(watched, c.expectWatched);
  ads.Update(2);
  EXPECT_EQ(calls, 1) << "delivered twice";
  // Delivering the answer adds no record: the last one is still the request, and it carries the
  // outcome.
  const nlohmann::json& record = ads.Calls().back();
  EXPECT_EQ(record["call"], "show_rewarded");
  EXPECT_EQ(record["watched"], c.expectWatched);
  EXPECT_EQ(record["available"], c.expectAvailable);
}

// In the last case the settings say both "watched" and not available. Availability wins, and the
// callback still comes, with false.
INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedOutcome,
    ::testing::Values(RewardedCase{"watched_by_default", nlohmann::json::object(), true, true},
                      RewardedCase{"closed_early", {{"rewarded_result", "closed"}}, true, false},
                      RewardedCase{"none_available", {{"rewarded_available", false}}, false, false},
                      RewardedCase{"none_available_even_if_watched",
                                   {{"rewarded_available", false}, {"rewarded_result", "watched"}},
                                   false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsServiceTest, CallbacksAskingAgainAreDeliveredOnTheFollowingUpdate) {
  std::vector<std::string> events;
  // Requests made while an Update delivers callbacks wait for the next Update. Otherwise a
  // callback that asks again each time could keep one Update running without end.
  ads.ShowRewarded([&](bool) {
    events.push_back("first");
    ads.ShowRewarded([&](bool) { events.push_back("second"); });
    ads.ConsentApplies([&](bool) { events.push_back("consent"); });
  });
  ads.Update(1);
  EXPECT_EQ(events, (std::vector<std::string>{"first"}));
  ads.Update(2);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "consent"}));
}

// Shows nothing and keeps the finish functions, so a test closes an ad by calling one. A function
// that is still empty means that nothing of that kind was presented.
class FakePresenter : public AdPresenter {
 public:
  void PresentRewarded(std::function<void(bool)> finish) override { rewarded = std::move(finish); }
  void PresentInterstitial(std::function<void()> finish) override {
    interstitial = std::move(finish);
  }
  void PresentConsentSettings(std::function<void()> finish) override { consent = std::move(finish); }
  std::function<void(bool)> rewarded;
  std::function<void()> interstitial;
  std::function<void()> consent;
};

TEST_F(AdsServiceTest, PresenterDecidesTheRewardedOutcome) {
  FakePresenter presenter;
  ads.SetPresenter(&presenter);
  std::optional<bool> result;
  ads.ShowRewarded([&](bool w) { result = w; });
  ASSERT_TRUE(presenter.rewarded);
  // The ad counts as on screen as soon as the presenter has it, and while it is open no further
  // video is available.
  EXPECT_TRUE(ads.IsShowingAd());
  EXPECT_FALSE(ads.IsRewardedAvailable());
  ads.Update(1);
  EXPECT_FALSE(result.has_value()) << "resolved before the placeholder closed";

  presenter.rewarded(false);  // closed before the countdown ended, although settings say watched
  EXPECT_FALSE(result.has_value());
  // Closing the video settles the outcome, but the callback still waits for the next Update, just
  // as it does without a presenter.
  ads.Update(2);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_FALSE(ads.IsShowingAd());
  EXPECT_EQ(ads.Calls().back()["watched"], false);
  EXPECT_FALSE(ads.Calls().back().contains("pending"));
}

TEST_F(AdsServiceTest, NothingShowsOverAnAdOnScreen) {
  FakePresenter presenter;
  ads.SetPresenter(&presenter);
  // This interstitial stays open, since the test has not yet called its finish function.
  EXPECT_TRUE(ads.ShowInterstitial());
  EXPECT_FALSE(ads.ShowInterstitial());
  EXPECT_EQ(ads.Calls().back()["blocked_by"], "busy");
  std::optional<bool> result;
  ads.ShowRewarded([&](bool w) { result = w; });
  ads.Update(1);
  // A video asked for while another ad is open does not queue behind it: it is answered with false
  // on the next Update.
  EXPECT_EQ(result, false);
  // Closing frees the screen at once, without an Update. No pacing conditions are set, so the next
  // ad shows directly.
  presenter.interstitial();
  EXPECT_TRUE(ads.ShowInterstitial());
}

TEST_F(AdsServiceTest, ConsentAnswersComeLater) {
  ads.ApplySettings({{"consent_applies", true}});
  std::optional<bool> applies;
  bool closed = false;
  ads.ConsentApplies([&](bool a) { applies = a; });
  ads.ShowConsentSettings([&] { closed = true; });
  EXPECT_FALSE(applies.has_value());
  EXPECT_FALSE(closed);
  // With no presenter, the consent settings count as closed on the next Update, and the consent
  // question is answered from the settings.
  ads.Update(1);
  EXPECT_EQ(applies, true);
  EXPECT_TRUE(closed);
}

TEST_F(AdsServiceTest, ConsentSettingsCloseWhenThePresenterCloses) {
  FakePresenter presenter;
  ads.SetPresenter(&presenter);
  bool closed = false;
  ads.ShowConsentSettings([&] { closed = true; });
  ads.Update(1);
  // With a presenter, time passing does not close the consent settings. The callback needs the
  // presenter's finish function and then another Update.
  EXPECT_FALSE(closed);
  presenter.consent();
  ads.Update(2);
  EXPECT_TRUE(closed);
}

TEST_F(AdsServiceTest, CohortAndRunningTestsComeFromSettings) {
  EXPECT_EQ(ads.GetCohort(), "");
  ASSERT_TRUE(ads.GetRunningTests().has_value());
  EXPECT_TRUE(ads.GetRunningTests()->empty());

  ads.ApplySettings({{"cohort", "CarUpgrade"}, {"running_tests", {"CarUpgrade", "Shop"}}});
  EXPECT_EQ(ads.GetCohort(), "CarUpgrade");
  EXPECT_EQ(ads.GetRunningTests(), (std::vector<std::string>{"CarUpgrade", "Shop"}));
  EXPECT_EQ(ads.Calls().back()["tests"], nlohmann::json({"CarUpgrade", "Shop"}));

  // A null removes the list altogether. That is a different state from the default, which is a
  // list with no tests in it.
  ads.ApplySettings({{"running_tests", nullptr}});
  EXPECT_FALSE(ads.GetRunningTests().has_value());
  EXPECT_TRUE(ads.Calls().back()["tests"].is_null());
}

TEST_F(AdsServiceTest, BadSettingsAreLoggedAndLeaveValuesAlone) {
  ads.ApplySettings({{"cohort", "Shop"}});
  // Five entries give five log lines: a number for the cohort, an unknown result word, a string
  // for a bool, numbers for test names and an unknown key. Each bad value is refused and the
  // earlier one stays, so cohort is still "Shop".
  ads.ApplySettings({{"cohort", 5},
                     {"rewarded_result", "maybe"},
                     {"rewarded_available", "yes"},
                     {"running_tests", {1, 2}},
                     {"colour", "red"}});
  EXPECT_EQ(ads.Settings().cohort, "Shop");
  EXPECT_TRUE(ads.Settings().rewardedWatched);
  EXPECT_TRUE(ads.Settings().rewardedAvailable);
  EXPECT_TRUE(ads.Settings().runningTests.has_value());
  EXPECT_EQ(Log::Entries().size(), 5u);
  // Settings that are not an object are refused as a whole, with one more log line.
  ads.ApplySettings(nlohmann::json::array());
  EXPECT_EQ(Log::Entries().size(), 6u);
}

TEST_F(AdsServiceTest, EveryCallIsRecordedInOrderButQuestionsAreNot) {
  ads.ShowBanner();
  ads.SetInterstitialConditions(30, -1, 30, 3, -1, -1);
  ads.GetCohort();
  ads.GetRunningTests();
  ads.GameStarted("Level_0_Level_A");
  // This question and IsInterstitialDue leave no record, whereas GetCohort and GetRunningTests
  // above do.
  EXPECT_TRUE(ads.IsRewardedAvailable());
  ads.IsInterstitialDue();
  ads.GameFinished(true, 0, "Level_0_Level_A");
  ads.ShowInterstitial();
  ads.ShowRewarded(nullptr);
  ads.ConsentApplies(nullptr);
  ads.ShowConsentBanner();
  ads.ShowConsentSettings(nullptr);
  ads.ShowCrossPromo();
  ads.HideCrossPromo();
  ads.HideBanner();
  ads.Update(1);  // null callbacks are tolerated

  std::vector<std::string> names;
  for (const nlohmann::json& call : ads.Calls()) names.push_back(call["call"]);
  // Entries stand in the order of the calls, although the rewarded and consent answers arrive only
  // in the Update.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "show_banner", "set_interstitial_conditions", "get_cohort",
                       "get_running_tests", "game_started", "game_finished", "show_interstitial",
                       "show_rewarded", "consent_applies", "show_consent_banner",
                       "show_consent_settings", "show_cross_promo", "hide_cross_promo",
                       "hide_banner"}));
  EXPECT_EQ(ads.Calls()[4]["label"], "Level_0_Level_A");
  // The whole object is compared, so an extra field in the record would fail too.
  EXPECT_EQ(ads.Calls()[5], nlohmann::json({{"call", "game_finished"},
                                            {"won", true},
                                            {"score", 0},
                                            {"label", "Level_0_Level_A"}}));
  EXPECT_FALSE(ads.IsBannerShown());
}

TEST_F(AdsServiceTest, ResetForgetsPacingAndIgnoresStalePresenters) {
  FakePresenter presenter;
  ads.SetPresenter(&presenter);
  ads.SetInterstitialConditions(-1, -1, 100, -1, -1, -1);
  EXPECT_TRUE(ads.ShowInterstitial());
  // The interstitial has to close first, because a video asked for over it would not reach the
  // presenter.
  presenter.interstitial();
  bool called = false;
  ads.ShowRewarded([&](bool) { called = true; });
  ASSERT_TRUE(presenter.rewarded);
  ads.Reset();
  EXPECT_TRUE(ads.Calls().empty());
  // The presenter still holds the finish function of a request made before the reset. Calling it
  // must neither run the old callback nor add to the emptied record.
  presenter.rewarded(true);  // the old video closing after the reset
  ads.Update(1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(ads.Calls().empty());
  // Only one second has passed since the first interstitial, so the gap of 100 s would still block
  // this one if the reset had kept the pacing.
  EXPECT_TRUE(ads.ShowInterstitial());
}

}  // namespace
}  // namespace plat
