// Level endings played through the headless game: the roll-out after the finish, the result
// flags and the best marker, the best distance across a restart, the fail screen with and
// without the continue offer, and content faults that must not stop a level from ending.
#include <cmath>

#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

Json Hold(bool on) { return {{"hold", on}}; }

// Drives the first level to the finish and lets the car roll out; dumps while rolling and at
// the result screens.
Json DriveToTheResult() {
  return Json::array({FlowScenario::Until("level_ready"), FlowScenario::Call("M_Game.HandClose"), Hold(true),
                      FlowScenario::Until("level_complete", 120), Hold(false)});
}

double Horizontal(const Json& a, const Json& b) {
  return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

int Warnings(const Json& dump, const std::string& part) {
  int n = 0;
  for (const auto& e : dump["log"]) n += e["message"].get<std::string>().find(part) != std::string::npos;
  return n;
}

}  // namespace

TEST_F(FlowScenario, AWonLevelRollsOutCountingMetresThenShowsFlagsBestMarkerAndResults) {
  Json steps = DriveToTheResult();
  for (Json s : {Wait(0.4), DumpStep("rolling.json"), Until("screen:7", 40), DumpStep("result.json")})
    steps.push_back(s);
  auto r = Run(steps);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  Json rolling = Dump("rolling.json");
  EXPECT_EQ(rolling["screens"], Json::array({9, 13}));
  EXPECT_TRUE(rolling["level"]["complete"].get<bool>());
  // Counted already, before the result is shown.
  EXPECT_EQ(rolling["prefs"]["LevelNumber"], 1);
  const int early = rolling["ending"]["distance"];
  EXPECT_GT(early, 0);
  EXPECT_EQ(rolling["texts"]["LevelEndingDistanceText"], std::to_string(early) + " mt.");
  EXPECT_FALSE(rolling["ending"]["flags"]["shown"].get<bool>());

  Json result = Dump("result.json");
  EXPECT_EQ(result["screens"], Json::array({7, 8}));
  const int distance = result["ending"]["distance"];
  EXPECT_GT(distance, early);
  EXPECT_EQ(result["prefs"]["LevelEndBestDistance"], distance);
  EXPECT_LT(result["car"]["speed"].get<double>(), 2.0);
  // The flags stand where the car stopped, the marker just past the new best.
  Json finish = result["ending"]["finish_position"];
  Json flags = result["ending"]["flags"];
  EXPECT_TRUE(flags["shown"].get<bool>());
  EXPECT_TRUE(flags["unfolded"].get<bool>());
  EXPECT_NEAR(Horizontal(flags["position"], finish), Horizontal(result["car"]["position"], finish), 2.0);
  Json marker = result["ending"]["best_marker"];
  EXPECT_EQ(marker["text"], std::to_string(distance) + " Mt.");
  EXPECT_NEAR(Horizontal(marker["position"], finish), std::hypot(4.0, distance + 5.0), 0.05);
  EXPECT_TRUE(marker["blinking"].get<bool>());
  EXPECT_EQ(Events(result, "Complete").size(), 1u);
  EXPECT_EQ(Events(result, "Complete")[0]["name1"], "Level_0");
  EXPECT_EQ(Warnings(result, "roll-out"), 0);

  // The best is kept: the next start puts the marker there before anything is driven.
  auto again = Run({Until("level_ready"), Wait(0.1), DumpStep("restart.json")});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  Json restart = Dump("restart.json");
  EXPECT_EQ(restart["ending"]["best_distance"], distance);
  Json markerAfter = restart["ending"]["best_marker"];
  EXPECT_EQ(markerAfter["text"], std::to_string(distance) + " Mt.");
  EXPECT_NEAR(Horizontal(markerAfter["position"], restart["ending"]["finish_position"]),
              std::hypot(4.0, distance + 5.0), 0.05);
  EXPECT_FALSE(restart["ending"]["flags"]["shown"].get<bool>());
}

TEST_F(FlowScenario, AWinAtAStandstillSkipsTheRollOutAndAShorterRunKeepsTheBest) {
  auto r = Run({{{"set_prefs", {{"LevelEndBestDistance", 55}}}}, Until("level_ready"), Call("M_Game.GameComplete"),
                Wait(0.2), DumpStep("finished.json"), Until("screen:7", 5), DumpStep("result.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json finished = Dump("finished.json");
  EXPECT_EQ(finished["texts"]["LevelEndingDistanceText"], "");
  Json result = Dump("result.json");
  EXPECT_EQ(result["ending"]["distance"], 0);
  EXPECT_EQ(result["prefs"]["LevelEndBestDistance"], 55);
  EXPECT_EQ(result["ending"]["best_marker"]["text"], "55 Mt.");
  EXPECT_EQ(result["prefs"]["LevelNumber"], 1);
}

TEST_F(FlowScenario, AGarbageBestDistanceIsReportedAndTheLevelStillEndsWithItsCounters) {
  auto r = Run({Until("level_ready"), {{"set_prefs", {{"LevelEndBestDistance", "very far"}}}},
                Call("M_Game.GameComplete"), Until("screen:7", 5), DumpStep("result.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json result = Dump("result.json");
  EXPECT_EQ(Warnings(result, "LevelEndBestDistance held \"very far\""), 1);
  EXPECT_EQ(result["prefs"]["LevelEndBestDistance"], 0);
  EXPECT_EQ(result["ending"]["best_marker"]["text"], "0 Mt.");
  EXPECT_EQ(result["prefs"]["LevelNumber"], 1);
  EXPECT_EQ(result["prefs"]["LevelTeypeNumber_0"], 1);
}

TEST_F(FlowScenario, TheFailScreenOffersTheContinueOnlyPastTheFirstObstacleWithAVideoReady) {
  struct Case {
    bool drivePastObstacle;
    bool videoReady;
    bool offered;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    Json steps = {Until("level_ready"), Call("M_Game.HandClose")};
    if (c.drivePastObstacle) {
      steps.push_back(Hold(true));
      steps.push_back(Wait(7));
    }
    for (Json s : {Call("M_Game.GameFail"), Wait(0.3), DumpStep("deciding.json"), Until("screen:3", 5),
                   DumpStep("fail.json")})
      steps.push_back(s);
    fs::remove_all(Path("data"));
    auto r = Run(steps, {{"rewarded_available", c.videoReady}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(Dump("deciding.json")["screens"], Json::array({3, 4, 6}));  // shown half a second after the fall
    Json fail = Dump("fail.json");
    EXPECT_EQ(fail["screens"], Json::array({3, 4, 6}));
    EXPECT_EQ(fail["texts"].contains("ContinueText"), c.offered) << c.drivePastObstacle << c.videoReady;
    EXPECT_EQ(fail["texts"].contains("RetryText"), !c.offered);
    EXPECT_EQ(Events(fail, "Fail").size(), 1u);
    EXPECT_TRUE(AdCalls(fail, "show_interstitial").empty());
  }
}

TEST_F(FlowScenario, ABonusEndingWithoutItsControllerStillCountsAndShowsTheBonusResult) {
  auto r = Run({Until("level_ready"), Call("M_Game.BonusLevelEnding"), Call("M_Game.BonusLevelEnding"),
                Call("M_Game.GameComplete"), Wait(0.1), DumpStep("bonus.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json bonus = Dump("bonus.json");
  EXPECT_EQ(bonus["screens"], Json::array({7, 13, 15}));
  // Counted once, however often the ending is asked for.
  EXPECT_EQ(bonus["prefs"]["LevelNumber"], 1);
  EXPECT_TRUE(bonus["level"]["complete"].get<bool>());
  EXPECT_EQ(Warnings(bonus, "No BonusLevelController"), 1);
  EXPECT_EQ(Events(bonus, "Complete").size(), 1u);
}

TEST_F(FlowScenario, TheCollectionOfferOnTheResultStaysUpWhenTheRampRunAlsoEnds) {
  // The car comes to rest and the ramp run ends in the coin scatter: both lead to the result,
  // which is shown once, so the collection's video offer is not taken down and put back.
  Json steps = DriveToTheResult();
  steps.push_back(Until("screen:2", 40));
  for (int i = 0; i < 8; ++i) {
    steps.push_back(Wait(0.5));
    steps.push_back(DumpStep("offer" + std::to_string(i) + ".json"));
  }
  auto r = Run(steps, {{"rewarded_available", true}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Dump("offer" + std::to_string(i) + ".json")["screens"], Json::array({7, 8, 2})) << i;
  }
}
