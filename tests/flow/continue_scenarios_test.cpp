// Continuing a failed level for a watched video: where the car is put back.
#include "flow_fixture.h"

using namespace flowtest;

namespace {
// Car_00_Level_0: 0 start, 1 and 2 obstacles, 3 left turn, 4 straight (30), 5 right turn,
// 6 straight, 7 finish, 8 end-road slot.
Json ContinueAfterTouching(int road) {
  // Plays a level up to the point of continuing: marks the given road piece as touched, fails the
  // level, waits for screen 3 and asks to continue. It stops 0.05 s later, so a caller can still
  // look at the level being rebuilt before waiting for level_ready.
  return Json::array({FlowScenario::Until("level_ready"), FlowScenario::Wait(1.5),
                      FlowScenario::Call("Debug.TouchRoad", {road}), FlowScenario::Call("M_Game.GameFail"),
                      FlowScenario::Until("screen:3"), FlowScenario::Call("M_Game.Continue"),
                      FlowScenario::Wait(0.05)});
}
}  // namespace

TEST_F(FlowScenario, ContinueOnAStraightPieceRespawnsOnThatPiece) {
  Json steps = ContinueAfterTouching(1);
  // Dumped before level_ready, because a loading overlay would be on screen only while the level
  // is being built.
  steps.push_back(DumpStep("building.json"));
  steps.push_back(Until("level_ready"));
  steps.push_back(DumpStep("d.json"));
  auto r = Run(steps, {{"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["level"]["template"], "levels/Car_00_Level_0");
  EXPECT_EQ(d["level"]["start_road"], 1);
  // Midway between the piece's origin (z 20) and its connector (z 40), 0.25 up.
  EXPECT_NEAR(d["level"]["car_position"][1].get<double>(), 0.25, 1e-4);
  EXPECT_NEAR(d["level"]["car_position"][2].get<double>(), 30.0, 1e-3);
  // The same level number: no overlay, and the watched video spares the interstitial.
  EXPECT_FALSE(Dump("building.json")["texts"].contains("LoadingText"));
  EXPECT_TRUE(AdCalls(d, "show_interstitial").empty());
  EXPECT_EQ(d["prefs"]["LevelNumber"], 0);
}

// Piece 3 is the left turn, so the choice walks forward to piece 4, the straight one.
TEST_F(FlowScenario, ContinueOnATurnMovesOnToTheNextPieceThatIsNoTurn) {
  Json steps = ContinueAfterTouching(3);
  steps.push_back(Until("level_ready"));
  steps.push_back(DumpStep("d.json"));
  auto r = Run(steps, {{"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Dump("d.json")["level"]["start_road"], 4);
}

// Index 0 is a valid choice and must not be taken for "no piece found". Piece 1 begins at z 20, so
// the car at z 10 stands halfway along the first piece.
TEST_F(FlowScenario, ContinueOnTheFirstPiecePlacesTheCarBetweenItAndItsConnector) {
  Json steps = ContinueAfterTouching(0);
  steps.push_back(Until("level_ready"));
  steps.push_back(DumpStep("d.json"));
  auto r = Run(steps, {{"rewarded_result", "watched"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["level"]["start_road"], 0);
  EXPECT_NEAR(d["level"]["car_position"][1].get<double>(), 0.25, 1e-4);
  EXPECT_NEAR(d["level"]["car_position"][2].get<double>(), 10.0, 1e-3);
}

// Closing the video early must change nothing: the level stays failed and there is still just one
// Start event. The script waits a fixed 0.5 s here, since no new level_ready is expected.
TEST_F(FlowScenario, ContinueRefusedVideoLeavesTheFailScreen) {
  auto r = Run({Until("level_ready"), Call("Debug.TouchRoad", {1}), Call("M_Game.GameFail"), Until("screen:3"),
                Call("M_Game.Continue"), Wait(0.5), DumpStep("d.json")},
               {{"rewarded_result", "closed"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["screens"], Json::array({3, 4, 6}));
  EXPECT_EQ(d["level"]["fail"], true);
  EXPECT_EQ(Events(d, "Start").size(), 1u);
}
