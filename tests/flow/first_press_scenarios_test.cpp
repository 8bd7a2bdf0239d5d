// What a new player meets first: the press on the "hold to drive!" prompt, the way back from
// the main menu and a damaged record, driven through the headless game.
#include "flow_fixture.h"

using namespace flowtest;

namespace {
// Presses that open the driving screen from the level-start prompt, each held from then on.
struct FirstPress {
  const char* name;
  Json press;
};

const FirstPress kFirstPresses[] = {
    {"finger at the centre", {{"hold", true}}},
    {"finger near a corner", {{"hold", true}, {"at", {60, 1800}}}},
    {"two fingers", {{"fingers", 2}}},
    {"space bar", {{"key_down", "Space"}}},
};

class FirstPressScenario : public FlowScenario, public ::testing::WithParamInterface<FirstPress> {};
}  // namespace

TEST_P(FirstPressScenario, TheFirstPressOnThePromptDrivesAtOnce) {
  auto r = Run({Until("level_ready"), Wait(1.0), GetParam().press, Wait(1.0 / 120), DumpStep("first.json"),
                Wait(2.5), DumpStep("later.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json first = Dump("first.json");
  EXPECT_EQ(first["screens"], Json::array({1, 4, 6}));
  // The frame of the press already asks for throttle; the handbrake lets go from the next one.
  EXPECT_GT(first["car"]["throttle"].get<double>(), 0.0);
  Json later = Dump("later.json");
  EXPECT_EQ(later["car"]["handbrake"], false);
  EXPECT_GT(later["car"]["position"][2].get<double>(), 8.0) << "the car stood still";
}

INSTANTIATE_TEST_SUITE_P(Presses, FirstPressScenario, ::testing::ValuesIn(kFirstPresses),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });

TEST_F(FlowScenario, AScriptedTapPressesTheControlUnderIt) {
  // The main menu's "play" button sits below the centre; a tap beside it presses nothing.
  auto r = Run({Until("level_ready"), Call("M_Game.GameFail"), Until("screen:3"), {{"click", "MainMenuButton"}},
                Until("screen:0"), {{"tap", true}, {"at", {40, 40}}}, Wait(0.1), DumpStep("beside.json"),
                {{"tap", true}, {"at", {540, 1060}}}, Wait(0.1), Until("level_ready"), DumpStep("played.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Dump("beside.json")["screens"], Json::array({0, 4, 6}));
  EXPECT_EQ(Dump("played.json")["screens"], Json::array({4, 6, 14, 13, 18}));
}

TEST_F(FlowScenario, ScriptPointsMustBeTwoNumbers) {
  auto r = Run({{{"hold", true}, {"at", {1}}}});
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("\"at\" takes [x, y]"), std::string::npos) << r.output;
}

TEST_F(FlowScenario, PlayFromTheMainMenuAfterAFailureBuildsAPlayableLevel) {
  auto r = Run({Until("level_ready"), Call("M_Game.GameFail"), Until("screen:3"), {{"click", "MainMenuButton"}},
                Until("screen:0"), {{"click", "PlayButton"}}, Wait(0.1), Until("level_ready"),
                DumpStep("again.json"), Wait(1.0), {{"hold", true}}, Wait(3), DumpStep("driven.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json again = Dump("again.json");
  EXPECT_EQ(again["level"]["fail"], false);
  EXPECT_EQ(again["screens"], Json::array({4, 6, 14, 13, 18}));
  Json driven = Dump("driven.json");
  EXPECT_GT(driven["car"]["position"][2].get<double>(), 8.0);
  EXPECT_EQ(driven["level"]["fail"], false);
}

TEST_F(FlowScenario, PlayFromTheMainMenuDuringALevelResumesIt) {
  auto r = Run({Until("level_ready"), Wait(1.0), {{"hold", true}}, Wait(2), {{"hold", false}},
                Call("M_Game.GoToMainMenu"), {{"click", "PlayButton"}}, Wait(0.1), DumpStep("resumed.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("resumed.json");
  EXPECT_EQ(d["screens"], Json::array({1, 4, 6}));
  EXPECT_GT(d["car"]["position"][2].get<double>(), 4.0) << "the level was rebuilt";
}

namespace {
// Stored records the first level build must get past.
const Json kDamagedRecords[] = {
    {{"LevelNumber", -1}},
    {{"LevelNumber", -40}, {"LevelFakeNumber", -3}},
    {{"CurrentlevelType", 57}},
    {{"CurrentlevelType", -9}, {"LevelTeypeNumber_0", -2147483647}},
};
class DamagedRecordScenario : public FlowScenario, public ::testing::WithParamInterface<Json> {};
}  // namespace

TEST_P(DamagedRecordScenario, EveryStartReachesAPlayableLevel) {
  auto r = Run({{{"set_prefs", GetParam()}}, Until("level_ready", 10), Wait(1.0), {{"hold", true}}, Wait(3),
                DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  ASSERT_FALSE(d["level"].is_null());
  EXPECT_EQ(d["screens"], Json::array({1, 4, 6}));
  EXPECT_GT(d["car"]["position"][2].get<double>(), 8.0);
  EXPECT_GE(d["prefs"]["LevelNumber"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordScenario, ::testing::ValuesIn(kDamagedRecords));

TEST_F(FlowScenario, ReleaseToSlowDownShowsOnlyWhileTheCarMoves) {
  auto r = Run({Until("level_ready"), Call("M_Game.HandClose"), Wait(0.3), DumpStep("still.json"), {{"hold", true}},
                Wait(2), DumpStep("driving.json"), {{"hold", false}}, Wait(5), DumpStep("stopped.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json still = Dump("still.json"), driving = Dump("driving.json"), stopped = Dump("stopped.json");
  ASSERT_EQ(still["screens"], Json::array({1, 4, 6}));
  EXPECT_FALSE(still["texts"].contains("ReleaseToSlowDownText"));
  EXPECT_TRUE(driving["texts"].contains("ReleaseToSlowDownText"));
  ASSERT_LT(stopped["car"]["speed"].get<double>(), 0.5);
  EXPECT_FALSE(stopped["texts"].contains("ReleaseToSlowDownText"));
}

TEST_F(FlowScenario, AFingerHeldWhileTheLevelIsBuiltDrivesOnceThePromptShows) {
  // Held through the retry: the finger went down on the fail screen's background.
  auto r = Run({Until("level_ready"), Call("M_Game.GameFail"), Until("screen:3"), {{"hold", true}, {"at", {40, 40}}},
                Wait(0.2), Call("M_Game.GameRetry"), Wait(0.1), Until("level_ready"), Wait(2.5), DumpStep("d.json")},
               {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["screens"], Json::array({1, 4, 6}));
  EXPECT_GT(d["car"]["position"][2].get<double>(), 6.0);
}

TEST_F(FlowScenario, APressRightAfterTheWheelOfFortuneClosesDrives) {
  // A stored level at which a new car opens brings the wheel up first; its layer lingers a
  // moment after it closes, and a press then must still drive.
  auto r = Run({{{"set_prefs", {{"LevelNumber", 57}}}}, Until("level_ready"), {{"click", "TapToSpinButton"}}, Wait(6),
                {{"click", "ButtonNoThanks"}}, Until("wheel_closed"), Wait(0.3), {{"hold", true}}, Wait(3),
                DumpStep("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["screens"], Json::array({1, 4, 6}));
  EXPECT_GT(d["car"]["position"][2].get<double>(), 6.0);
}
