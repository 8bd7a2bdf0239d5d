// The main flows of the game scene, driven through the headless game.
#include "flow_fixture.h"

using namespace flowtest;

namespace {
// Each test hands Run a list of steps, which it writes to a script and plays through the built
// game. Steps take effect in order, and a dump step saves the state of that moment to a file that
// Dump parses once the process has ended. The exit code is asserted first, because the dumps mean
// nothing after a run that broke off. The analytics and advertising logs build up over a run, so
// the tests count their entries to show that something happened once, twice or not at all.
const Json kScreensAtLevelStart = Json::array({4, 6, 14, 13, 18});
}

TEST_F(FlowScenario, FirstStartWritesTheRecordShowsTheStartScreensAndReportsTheBegin) {
  auto r = Run({Until("level_ready"), DumpStep("ready.json"), Wait(1.5), DumpStep("later.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("ready.json");
  EXPECT_EQ(d["prefs"]["LevelNumber"], 0);
  EXPECT_EQ(d["prefs"]["BonusLevelNumber"], 1);
  EXPECT_EQ(d["prefs"]["LevelFakeNumber"], 0);
  EXPECT_EQ(d["prefs"]["CurrentlevelType"], 0);
  EXPECT_EQ(d["prefs"]["HAPTIC"], 0);
  // JSON arrays compare position by position, so this fixes the order in which the dump lists the
  // screens (14 before 13) as well as which ones are there.
  EXPECT_EQ(d["screens"], kScreensAtLevelStart);
  EXPECT_EQ(d["level"]["template"], "levels/Car_00_Level_0");
  // The name is taken from the dump instead of being fixed here; what matters is that the same
  // string turns up in the analytics entry and, behind "Level_0_", in the advertising label.
  const std::string name = d["level"]["name"];
  EXPECT_EQ(d["level"]["car"], "Car_00");

  ASSERT_EQ(d["analytics"].size(), 1u);
  // The outer parentheses keep the commas inside the braces from being read as separators of the
  // macro's arguments.
  EXPECT_EQ(d["analytics"][0], (Json{{"status", "Start"}, {"name1", "Level_0"}, {"name2", name}}));
  ASSERT_EQ(AdCalls(d, "show_banner").size(), 1u);
  Json started = AdCalls(d, "game_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["label"], "Level_0_" + name);

  // The new level is built behind the overlay, which has faded once the level is ready.
  EXPECT_EQ(d["texts"]["LevelText"], "Level 1");
  // Two dumps are needed: the overlay's text is still listed at the moment of level_ready and must
  // be gone 1.5 s later.
  EXPECT_TRUE(d["texts"].contains("LoadingText"));
  EXPECT_FALSE(Dump("later.json")["texts"].contains("LoadingText"));
}

TEST_F(FlowScenario, InterstitialConditionsAreSetOnceTheVariantIsKnown) {
  auto r = Run({Until("level_ready"), DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json set = AdCalls(Dump("d.json"), "set_interstitial_conditions");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0]["first_delay"], 30.0);
  // Null is not the same as 0: these conditions must carry no value at all, while the two delays
  // of 30 and the count of 3 must be set.
  EXPECT_TRUE(set[0]["first_per_run_delay"].is_null());
  EXPECT_EQ(set[0]["between"], 30.0);
  EXPECT_EQ(set[0]["games_between"], 3);
  EXPECT_TRUE(set[0]["after_rewarded"].is_null());
  EXPECT_TRUE(set[0]["after_app_open"].is_null());
}

TEST_F(FlowScenario, CompletionAdvancesTheCountersAndTheNextLevelAsksForAnInterstitial) {
  // GameComplete is called twice in a row. The second call must have no effect, so LevelNumber
  // goes from 0 to 1 and BonusLevelNumber from 1 to 2, with a single Complete and a single
  // game_finished.
  auto r = Run({Until("level_ready"), Call("M_Game.GameComplete"), Call("M_Game.GameComplete"),
                Until("level_complete"), Until("screen:7"), DumpStep("won.json"), {{"click", "NextLevelButton"}},
                Wait(0.1), Until("level_ready"), DumpStep("next.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json won = Dump("won.json");
  const std::string first = won["level"]["name"];
  EXPECT_EQ(won["screens"], Json::array({7, 8}));
  EXPECT_EQ(won["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(won["prefs"]["LevelFakeNumber"], 1);
  EXPECT_EQ(won["prefs"]["BonusLevelNumber"], 2);
  EXPECT_EQ(won["prefs"]["LevelTeypeNumber_0"], 1);
  // Reported once, under the number of the level just won.
  Json complete = Events(won, "Complete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0]["name1"], "Level_0");
  Json finished = AdCalls(won, "game_finished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["won"], true);
  EXPECT_EQ(finished[0]["score"], 0);
  EXPECT_EQ(finished[0]["label"], "Level_0_" + first);
  EXPECT_TRUE(AdCalls(won, "show_interstitial").empty());

  Json next = Dump("next.json");
  EXPECT_EQ(next["level"]["template"], "levels/Car_00_Level_1");
  EXPECT_EQ(next["level"]["complete"], false);
  // The interstitial is asked for on the way to the next level, not at the win: won.json holds no
  // request, and this later dump holds one.
  EXPECT_EQ(AdCalls(next, "show_interstitial").size(), 1u);
  Json started = Events(next, "Start");
  // The log still holds the Start of the first level at index 0, so the new level's entry is the
  // second one.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1]["name1"], "Level_1");
  // Reports count levels from 0 and the label on the screen counts from 1, so the same level is
  // "Level_1" above and "Level 2" here.
  EXPECT_EQ(next["texts"]["LevelText"], "Level 2");
  EXPECT_EQ(next["screens"], kScreensAtLevelStart);
}

TEST_F(FlowScenario, FailureShowsTheFailScreenAndBlocksALaterCompletion) {
  // GameComplete arrives when the level is already lost. The first outcome has to stand: fail
  // stays true, LevelNumber stays 0, and the only game_finished entry says the level was not won.
  auto r = Run({Until("level_ready"), Call("M_Game.GameFail"), Call("M_Game.GameComplete"), Until("screen:3"),
                DumpStep("failed.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("failed.json");
  EXPECT_EQ(d["screens"], Json::array({3, 4, 6}));
  EXPECT_EQ(d["level"]["fail"], true);
  EXPECT_EQ(d["level"]["complete"], false);
  EXPECT_EQ(d["prefs"]["LevelNumber"], 0);
  ASSERT_EQ(Events(d, "Fail").size(), 1u);
  EXPECT_TRUE(Events(d, "Complete").empty());
  Json finished = AdCalls(d, "game_finished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["won"], false);
  // Failing alone asks for no interstitial; the request comes with the retry, as the retry test
  // below counts.
  EXPECT_TRUE(AdCalls(d, "show_interstitial").empty());
  // The car never passed the first obstacle: no continue offer.
  EXPECT_TRUE(d["texts"].contains("RetryText"));
  EXPECT_FALSE(d["texts"].contains("ContinueText"));
}

TEST_F(FlowScenario, FailingPastTheFirstObstacleOffersTheContinueVideo) {
  // The click opens the driving screen and the hold keeps the car going for 7 s, so the failure
  // strikes well down the road. Shortening the wait could leave the car before the first obstacle,
  // where the fail screen offers the plain retry.
  auto r = Run({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, {{"hold", true}}, Wait(7),
                Call("M_Game.GameFail"), Until("screen:3"), DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_GT(d["car"]["position"][2].get<double>(), 60.0);  // past the obstacles of pieces 1 and 2
  EXPECT_TRUE(d["texts"].contains("ContinueText"));
  EXPECT_FALSE(d["texts"].contains("RetryText"));
}

TEST_F(FlowScenario, FailScreenWithoutAVideoOffersOnlyTheRetry) {
  // The drive is the same as in the test above, which checks that it gets past the obstacles. Only
  // rewarded_available differs, so the missing continue offer can be put down to the lack of a
  // video.
  auto r = Run({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, {{"hold", true}}, Wait(7),
                Call("M_Game.GameFail"), Until("screen:3"), DumpStep("d.json")},
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_TRUE(d["texts"].contains("RetryText"));
  EXPECT_FALSE(d["texts"].contains("ContinueText"));
}

TEST_F(FlowScenario, RetryRebuildsTheSameLevelWithoutTheOverlay) {
  // The wait of 1.5 s lets the overlay of the first build fade before the failure. Without it, a
  // LoadingText left over from that build could show in building.json and be taken for one raised
  // by the retry.
  auto r = Run({Until("level_ready"), Wait(1.5), Call("M_Game.GameFail"), Until("screen:3"),
                {{"click", "RetryButton"}}, Wait(0.05), DumpStep("building.json"), Until("level_ready"),
                DumpStep("again.json")},
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Dump("building.json")["texts"].contains("LoadingText"));
  Json d = Dump("again.json");
  EXPECT_EQ(d["level"]["template"], "levels/Car_00_Level_0");
  EXPECT_EQ(d["level"]["fail"], false);
  EXPECT_EQ(d["prefs"]["LevelNumber"], 0);
  // value() reads a missing key as 0, so the check holds whether the count was never written or
  // was written as 0; indexing would give null, which does not equal 0.
  EXPECT_EQ(d["prefs"].value("LevelTeypeNumber_0", 0), 0);
  EXPECT_EQ(AdCalls(d, "show_interstitial").size(), 1u);
  EXPECT_EQ(Events(d, "Start").size(), 2u);
  EXPECT_EQ(d["screens"], kScreensAtLevelStart);
}

TEST_F(FlowScenario, SkipForAWatchedVideoGoesOnWithoutInterstitialOrCompletion) {
  auto r = Run({Until("level_ready"), Call("M_Game.SkipLevel"), Wait(0.1), Until("level_ready"), DumpStep("d.json")},
               {{"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["level"]["template"], "levels/Car_00_Level_1");
  // A skip moves the counters just as a win does, but it leaves no Complete event, and the watched
  // video takes the place of the interstitial.
  EXPECT_EQ(d["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(d["prefs"]["LevelTeypeNumber_0"], 1);
  EXPECT_TRUE(AdCalls(d, "show_interstitial").empty());
  EXPECT_TRUE(Events(d, "Complete").empty());
  Json rewarded = AdCalls(d, "show_rewarded");
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]["watched"], true);
}

TEST_F(FlowScenario, SkipWithAVideoClosedEarlyChangesNothing) {
  // No new level is due, so there is no condition to wait for. The half second gives an unwanted
  // rebuild time to show itself as a second Start.
  auto r = Run({Until("level_ready"), Call("M_Game.SkipLevel"), Wait(0.5), DumpStep("d.json")},
               {{"rewarded_result", "closed"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["level"]["template"], "levels/Car_00_Level_0");
  EXPECT_EQ(d["prefs"]["LevelNumber"], 0);
  EXPECT_EQ(Events(d, "Start").size(), 1u);
}

TEST_F(FlowScenario, BackToTheMainMenu) {
  auto r = Run({Until("level_ready"), DumpStep("start.json"), Call("M_Game.GoToMainMenu"), DumpStep("menu.json"),
                {{"click", "PlayButton"}}, DumpStep("play.json"), Call("M_Game.GameFail"), Until("screen:3"),
                DumpStep("fail.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json menu = Dump("menu.json");
  EXPECT_EQ(menu["screens"], Json::array({0, 4, 6}));
  // The level number shows once, in the label over every playing screen.
  EXPECT_EQ(menu["texts"]["LevelText"], "Level 1");
  int levelLabels = 0;
  // Counts the texts that read "Level 1" whatever their names, so a second label repeating the
  // number on another screen would fail the test.
  for (const auto& [name, text] : menu["texts"].items()) levelLabels += text == "Level 1";
  EXPECT_EQ(levelLabels, 1);
  // Play leads back to the driving screen of the level in progress, not to the level-start screens
  // that a new build would show.
  EXPECT_EQ(Dump("play.json")["screens"], Json::array({1, 4, 6}));
  // The road's words stand in the world at the start and while driving, and step aside while
  // the menu or the fail screen covers the view.
  EXPECT_EQ(Dump("start.json")["world_labels"]["covered"], false);
  EXPECT_EQ(menu["world_labels"]["covered"], true);
  EXPECT_EQ(Dump("play.json")["world_labels"]["covered"], false);
  EXPECT_EQ(Dump("fail.json")["world_labels"]["covered"], true);
}

TEST_F(FlowScenario, PointingHandGoesOnPointerDownOnly) {
  auto r = Run({Until("level_ready"), Call("M_Game.HandPointerDown"), DumpStep("a.json"),
                Call("M_Game.HandPointerDown"), DumpStep("b.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The first press removes 18 from the level-start list and leaves the rest in place; the second
  // finds it gone and changes nothing.
  EXPECT_EQ(Dump("a.json")["screens"], Json::array({4, 6, 14, 13}));
  EXPECT_EQ(Dump("b.json")["screens"], Json::array({4, 6, 14, 13}));
}

TEST_F(FlowScenario, TheLevelsOfATypeArePlayedInOrderAndWrapAround) {
  // Car 0 has five levels; seven completed with it gives entry 2.
  auto r = Run({{{"set_prefs", {{"LevelTeypeNumber_0", 7}, {"CurrentlevelType", 0}}}}, Until("level_ready"),
                DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Entries count from 0 and 7 modulo 5 is 2. LevelNumber is not set by the script, so it is the
  // count kept for the type that picks the entry.
  EXPECT_EQ(Dump("d.json")["level"]["template"], "levels/Car_00_Level_2");
}

TEST_F(FlowScenario, ACreationWhileOneRunsIsIgnored) {
  // The first GameStart begins a build; CreateLevel at once and another GameStart 0.02 s later
  // both land while it runs.
  auto r = Run({Until("level_ready"), Call("M_Game.GameStart"), Call("M_Level.CreateLevel"), Wait(0.02),
                Call("M_Game.GameStart"), Until("level_ready"), Wait(0.5), DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // One Start belongs to the level built at launch and one to the first GameStart. A request that
  // was queued instead of dropped would add a third, and the half second before the dump gives it
  // time to appear.
  EXPECT_EQ(Events(Dump("d.json"), "Start").size(), 2u);
}

TEST_F(FlowScenario, HoldingTheScreenDrivesTheCarToTheFinishAndOnToTheNextLevel) {
  // Here the win comes from driving, not from a call to GameComplete, so level_complete gets 120 s
  // instead of the default 30. The hold is released before the button is clicked.
  auto r = Run({Until("level_ready"), Wait(1.0), {{"click", "HoldToDriveArea"}}, {{"hold", true}},
                DumpStep("driving.json"), Until("level_complete", 120), Until("screen:7"), {{"hold", false}},
                {{"click", "NextLevelButton"}}, Wait(0.1), Until("level_ready"), DumpStep("next.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Dump("driving.json")["screens"], Json::array({1, 4, 6}));
  Json next = Dump("next.json");
  EXPECT_EQ(next["level"]["template"], "levels/Car_00_Level_1");
  EXPECT_EQ(next["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(Events(next, "Complete").size(), 1u);
}
