/*
 * Puts the placeholder advertisements into a running scene, lets time pass, presses their close
 * buttons by name and checks what is reported and that no object stays behind. The presenter takes
 * a finish callback that runs once, on closing; for a rewarded video it also runs when the panel
 * is destroyed unclosed, then as not watched. Most tests call the presenter directly, while two go
 * through AdsService, whose shared instance is reset around each test. RunFor advances the engine
 * and the service together, which the countdowns and the service's results depend on.
 */
#include "platform/ui/ad_placeholder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/touch_gestures.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

class AdPlaceholder : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The service is one shared instance, so state from an earlier test has to go first.
    AdsService::Instance().Reset();
    Frame();  // the game's canvas is up before any advertisement
  }
  void TearDown() override {
    // The presenter is a member of this fixture and dies with it, so the shared service must let
    // go of it. The time scale is global too, and one case sets it to 0.
    AdsService::Instance().SetPresenter(nullptr);
    AdsService::Instance().Reset();
    Time::SetTimeScale(1);
    UiFixture::TearDown();
  }

  // Runs frames of 0.1 s until that many unscaled seconds have passed.
  void RunFor(double seconds) {
    // The small slack keeps a rounded sum just short of the goal from costing another frame. Time
    // passes in whole frames, so asking for 0.25 s gives 0.3.
    const double until = Time::unscaledTimeAsDouble() + seconds - 1e-9;
    // Unscaled time moves even at time scale 0; a loop on scaled time would never end in the
    // paused case.
    while (Time::unscaledTimeAsDouble() < until) {
      engine.Frame(0.1f);
      AdsService::Instance().Update(Time::unscaledTimeAsDouble());
    }
  }
  std::string TextOf(const std::string& name) {
    std::map<std::string, std::string> texts;
    CollectActiveTexts(engine.scene(), texts);
    auto it = texts.find(name);
    // The marker tells a text that is absent or inactive from one that is shown but empty.
    return it == texts.end() ? "<none>" : it->second;
  }
  bool PlaceholderShown() { return engine.scene().Find("AdPlaceholder") != nullptr; }

  AdPlaceholderPresenter presenter;
  int rewardedFinishes = 0;
  // Empty until the callback runs, so "not reported yet" differs from "reported as not watched".
  std::optional<bool> watched;
  int finishes = 0;
};

struct RewardedCase {
  const char* name;
  double closeAfter;
  float timeScale;  // the game may be paused under the video
  bool expectWatched;
};

class RewardedClose : public AdPlaceholder, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedClose, ReportsWatchedOnlyAfterTheCountdown) {
  const RewardedCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  presenter.PresentRewarded([&](bool w) {
    ++rewardedFinishes;
    watched = w;
  });
  EXPECT_EQ(rewardedFinishes, 0);  // never inside the call that showed it
  EXPECT_EQ(TextOf("AdCloseLabel"), "Close (no reward)");

  RunFor(c.closeAfter);
  EXPECT_EQ(rewardedFinishes, 0);  // the countdown alone closes nothing
  // A rewarded video can be closed at any moment; closing early costs the reward only.
  ASSERT_EQ(ClickButton("AdCloseButton"), ClickResult::Clicked);
  EXPECT_EQ(rewardedFinishes, 1);
  ASSERT_TRUE(watched.has_value());
  EXPECT_EQ(*watched, c.expectWatched);
}

// The countdown lasts 5 s, so 4.9 and 5.1 lie one frame to either side of its end. The paused case
// must still count as watched, because the countdown runs on unscaled time. The lambda gives each
// case its own name in the test output.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedClose,
    ::testing::Values(RewardedCase{"AtOnce", 0.1, 1, false}, RewardedCase{"OneSecond", 1, 1, false},
                      RewardedCase{"JustBeforeTheEnd", 4.9, 1, false},
                      RewardedCase{"AfterTheCountdown", 5.1, 1, true},
                      RewardedCase{"PausedGame", 5.1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPlaceholder, RewardedCountsDownThenSaysTheRewardIsGranted) {
  presenter.PresentRewarded([&](bool) { ++rewardedFinishes; });
  EXPECT_EQ(TextOf("AdTitle"), "Rewarded video");
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 5 s");
  // The label rounds the remaining time up: 5 - 1.5 = 3.5 s shows as 4.
  RunFor(1.5);
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 4 s");
  RunFor(3.6);
  EXPECT_EQ(TextOf("AdCountdown"), "Reward granted");
  EXPECT_NE(TextOf("AdCloseLabel").find("reward granted"), std::string::npos);
}

TEST_F(AdPlaceholder, InterstitialClosesOnlyAfterItsCountdownAndFinishesOnce) {
  // Counted before the panel exists, so any object it leaves behind shows up in the comparison at
  // the end.
  const size_t objectsBefore = engine.scene().objectCount();
  presenter.PresentInterstitial([&] { ++finishes; });
  EXPECT_EQ(TextOf("AdTitle"), "Advertisement");
  EXPECT_EQ(TextOf("AdCountdown"), "You can close in 3 s");

  // Unlike a rewarded video, an interstitial keeps its close button disabled until its 3 s are
  // over.
  EXPECT_EQ(ClickButton("AdCloseButton"), ClickResult::NotInteractable);
  RunFor(2.9);
  EXPECT_EQ(ClickButton("AdCloseButton"), ClickResult::NotInteractable);
  EXPECT_EQ(finishes, 0);

  RunFor(0.2);
  EXPECT_EQ(ClickButton("AdCloseButton"), ClickResult::Clicked);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(PlaceholderShown());  // off the screen at once
  Frame();
  EXPECT_EQ(engine.scene().objectCount(), objectsBefore);  // and gone at the end of the frame
  RunFor(1);
  EXPECT_EQ(finishes, 1);
}

TEST_F(AdPlaceholder, ConsentSettingsClose) {
  const size_t objectsBefore = engine.scene().objectCount();
  presenter.PresentConsentSettings([&] { ++finishes; });
  EXPECT_EQ(TextOf("AdConsentTitle"), "Privacy settings");
  Frame();
  EXPECT_EQ(finishes, 0);
  ASSERT_EQ(ClickButton("AdConsentClose"), ClickResult::Clicked);
  EXPECT_EQ(finishes, 1);
  Frame();
  EXPECT_EQ(engine.scene().Find("AdConsentSettings"), nullptr);
  EXPECT_EQ(engine.scene().objectCount(), objectsBefore);
}

TEST_F(AdPlaceholder, ADoubleClickFinishesOnce) {
  const size_t objectsBefore = engine.scene().objectCount();
  presenter.PresentRewarded([&](bool) { ++rewardedFinishes; });
  Frame();
  auto* panel = engine.scene().FindObjectOfType<AdPlaceholderPanel>();
  ASSERT_NE(panel, nullptr);
  // The reference turns false once the panel is destroyed, while the raw pointer can be used only
  // up to the end of this frame.
  Ref<AdPlaceholderPanel> panelRef(panel);
  EXPECT_EQ(ClickButton("AdCloseButton"), ClickResult::Clicked);
  EXPECT_NE(ClickButton("AdCloseButton"), ClickResult::Clicked);
  // A second click raised on the button itself within the same frame, before it is destroyed.
  ASSERT_TRUE(panelRef);
  panel->closeButton->onClick.Invoke();
  // A direct call is a third way to close, and it too must find the callback already spent.
  panel->Close();
  EXPECT_EQ(rewardedFinishes, 1);
  Frame();
  EXPECT_FALSE(panelRef);
  EXPECT_EQ(engine.scene().objectCount(), objectsBefore);
  EXPECT_EQ(rewardedFinishes, 1);  // destroying it after the click reports nothing more
}

TEST_F(AdPlaceholder, StaysAcrossASceneLoadWhileShown) {
  presenter.PresentRewarded([&](bool w) {
    ++rewardedFinishes;
    watched = w;
  });
  Frame();
  // Plays the part of the scene load. The panel has to survive it with its callback pending, since
  // being destroyed here would report the video as not watched.
  engine.scene().DestroySceneObjects();
  Frame();
  EXPECT_EQ(engine.scene().Find("Canvas"), nullptr);  // the game's interface went
  ASSERT_TRUE(PlaceholderShown());
  EXPECT_EQ(rewardedFinishes, 0);
  RunFor(5.1);
  EXPECT_EQ(ClickButton("AdCloseButton"), ClickResult::Clicked);
  EXPECT_EQ(watched, std::optional<bool>(true));
}

TEST_F(AdPlaceholder, TornDownWithTheSceneStillFinishesOnceAsNotWatched) {
  presenter.PresentRewarded([&](bool w) {
    ++rewardedFinishes;
    watched = w;
  });
  RunFor(5.1);  // even a finished countdown is no watch without the close
  // Takes the panel down as well. The report comes within this call, so whoever waits for the
  // result is not left without one.
  engine.scene().DestroyAll();
  EXPECT_EQ(rewardedFinishes, 1);
  EXPECT_EQ(watched, std::optional<bool>(false));
}

TEST_F(AdPlaceholder, PressesOnItDoNotReachTheGame) {
  UiImage* gameFace = AddImage("GameButton", nullptr, {400, 200}, {0, 0});
  auto* gameButton = gameFace->gameObject()->AddComponent<Button>();
  int gameClicks = 0;
  gameButton->onClick.Add([&] { ++gameClicks; });
  Frame();
  const Vec2 centre = CentreOf(gameFace->GetComponent<RectTransform>());
  Click(centre);
  ASSERT_EQ(gameClicks, 1);  // the press reaches the game without an advertisement

  presenter.PresentInterstitial([&] { ++finishes; });
  Frame();
  // Press and release are in separate frames so that the finger count can be read while the button
  // is held.
  MouseButton(centre, true);
  Frame();
  EXPECT_EQ(TouchGestures::FingerCount(), 0);  // the finger is the placeholder's, not a driving one
  MouseButton(centre, false);
  Frame();
  EXPECT_EQ(gameClicks, 1);
  // The disabled close button catches its press too.
  Click(CentreOf(engine.scene().Find("AdPlaceholder/AdCloseButton")->GetComponent<RectTransform>()));
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(finishes, 0);
}

TEST_F(AdPlaceholder, ThroughTheServiceARewardedVideoPaysOnlyWhenWatched) {
  auto& ads = AdsService::Instance();
  ads.ApplySettings({{"rewarded_result", "closed"}});  // the placeholder decides, not the settings
  ads.SetPresenter(&presenter);
  std::optional<bool> result;
  ads.ShowRewarded([&](bool w) { result = w; });
  EXPECT_TRUE(ads.IsShowingAd());
  RunFor(5.1);
  // The countdown is over, but nothing is paid while the video is still open.
  EXPECT_FALSE(result.has_value());
  ASSERT_EQ(ClickButton("AdCloseButton"), ClickResult::Clicked);
  // Gives the service an update after the click before its result is read.
  RunFor(0.1);
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_FALSE(ads.IsShowingAd());
  EXPECT_EQ(ads.Calls().back()["watched"], true);
  // Leaves the shared service on "watched" for the tests that follow.
  ads.ApplySettings({{"rewarded_result", "watched"}});
}

TEST_F(AdPlaceholder, ThroughTheServiceAnInterstitialBlocksOthersUntilClosed) {
  auto& ads = AdsService::Instance();
  ads.SetPresenter(&presenter);
  ASSERT_TRUE(ads.ShowInterstitial());
  EXPECT_TRUE(ads.IsShowingAd());
  EXPECT_FALSE(ads.IsRewardedAvailable());
  RunFor(3.1);
  ASSERT_EQ(ClickButton("AdCloseButton"), ClickResult::Clicked);
  // No update is needed here: the service is free again as soon as the click returns.
  EXPECT_FALSE(ads.IsShowingAd());
}

// On a wide window and a tall one, every label and button of each placeholder is on the screen
// with its whole text: a close button off the screen would leave the player stuck.
TEST_F(AdPlaceholder, EveryPlaceholderFitsWideAndTallWindows) {
  for (auto [w, h] : {std::pair{900, 500}, std::pair{450, 1000}, std::pair{1080, 1920}}) {
    Screen::SetSize(w, h);
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " kind " + std::to_string(kind));
      if (kind == 0) presenter.PresentRewarded([](bool) {});
      if (kind == 1) presenter.PresentInterstitial([] {});
      if (kind == 2) presenter.PresentConsentSettings([] {});
      // The layout is read after a frame has run with the new window size.
      Frame();
      std::vector<LayoutEntry> entries;
      CollectLayout(engine.scene(), entries);
      int placeholder = 0;
      for (const LayoutEntry& e : entries) {
        // Keeps only names that start with "Ad", which leaves out the game's own interface.
        if (e.name.rfind("Ad", 0) != 0) continue;
        ++placeholder;
        // Half a unit of tolerance on each side allows for rounding in the layout.
        EXPECT_TRUE(e.x >= -0.5f && e.y >= -0.5f && e.x + e.width <= w + 0.5f && e.y + e.height <= h + 0.5f)
            << e.name << " leaves the screen: " << e.x << ", " << e.y << ", " << e.width << ", " << e.height;
        EXPECT_TRUE(e.fits) << e.name << " is cut";
      }
      // Without this an empty list would pass, as the checks above would never run.
      EXPECT_GE(placeholder, 2);  // a title or text and a close button
      // Destroyed directly because an interstitial cannot be closed yet. The frame after it
      // finishes the removal, so the next kind is not measured together with this one.
      if (GameObject* shown = engine.scene().Find("AdPlaceholder")) engine.scene().Destroy(shown);
      if (GameObject* shown = engine.scene().Find("AdConsentSettings")) engine.scene().Destroy(shown);
      Frame();
    }
  }
}

}  // namespace
