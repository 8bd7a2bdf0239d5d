// The wheel of fortune played through the headless game: it opens on a new level type, spins
// on a tap, lands on the chosen car, and either flies into the game or respins for a video.
#include "../flow/flow_fixture.h"

using namespace flowtest;

namespace {

// Past the first opening of the collection: the level after this one opens on the wheel.
Json WinIntoANewLevelType() {
  return Json::array({Json{{"set_prefs", {{"LevelNumber", 5}, {"CurrentlevelType", 0}, {"HAPTIC", 1}}}},
                      FlowScenario::Until("level_ready"), FlowScenario::Call("M_Game.GameComplete"),
                      FlowScenario::Until("screen:7", 10), Json{{"click", "NextLevelButton"}}, FlowScenario::Wait(0.1),
                      FlowScenario::Until("level_ready")});
}

Json Click(const std::string& name) { return {{"click", name}}; }

Json Wheel(const Json& dump) { return dump["ending"]["wheel"]; }

int Pops(const Json& dump) {
  int n = 0;
  for (const auto& h : dump["haptics"]) n += h["kind"] == "pop";
  return n;
}

const Json kVideoReady = {{"rewarded_available", true}, {"rewarded_result", "watched"}};

}  // namespace

TEST_F(FlowScenario, ANewLevelTypeOpensOnTheWheelWhichLandsOnTheChosenCarAndFliesIntoTheGame) {
  Json steps = WinIntoANewLevelType();
  for (Json s : {Wait(0.3), DumpStep("open.json"), Click("TapToSpinButton"), Wait(1.0), DumpStep("spinning.json"),
                 Call("M_WheelOfFortune.TapToSpin"), Wait(3.0), DumpStep("landed.json"), Click("ButtonNoThanks"), Wait(0.3),
                 DumpStep("flying.json"), Until("wheel_closed", 5), DumpStep("closed.json"), Wait(1.3),
                 DumpStep("later.json")})
    steps.push_back(s);
  auto r = Run(steps, kVideoReady);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  Json open = Dump("open.json");
  EXPECT_TRUE(Wheel(open)["open"].get<bool>());
  EXPECT_TRUE(Wheel(open)["level_hidden"].get<bool>());
  EXPECT_TRUE(open["texts"].contains("TapToSpinText"));
  EXPECT_FALSE(open["texts"].contains("ReSpinText"));
  // The player's car on slot 0, the stage's cars on the others.
  EXPECT_EQ(Wheel(open)["slots"][0], open["level"]["car"]);
  EXPECT_EQ(Wheel(open)["slots"].size(), 10u);
  // The level start's pointing hand would point at the hidden car, over the wheel.
  EXPECT_EQ(open["screens"], Json::array({4, 6, 14, 13, 18}));
  EXPECT_FALSE(open["icons"].contains("HandPointer"));

  Json spinning = Dump("spinning.json");
  EXPECT_TRUE(Wheel(spinning)["spinning"].get<bool>());
  EXPECT_FALSE(spinning["texts"].contains("TapToSpinText"));
  EXPECT_GT(Pops(spinning), 3);  // a tick for every segment passing the pointer

  Json landed = Dump("landed.json");
  EXPECT_FALSE(Wheel(landed)["spinning"].get<bool>());
  EXPECT_EQ(Wheel(landed)["spins"], 1);  // the tap while spinning did not start another
  EXPECT_EQ(Wheel(landed)["slot_under_pointer"], 0);
  EXPECT_LE(std::abs(Wheel(landed)["angle"].get<double>()), 16.0);
  EXPECT_TRUE(landed["texts"].contains("ReSpinText"));
  EXPECT_TRUE(landed["texts"].contains("NoThanksTextWheelOfFortune"));

  Json flying = Dump("flying.json");
  EXPECT_TRUE(Wheel(flying)["flying"].get<bool>());
  EXPECT_FALSE(Wheel(flying)["level_hidden"].get<bool>());
  Json closed = Dump("closed.json");
  EXPECT_FALSE(Wheel(closed)["open"].get<bool>());
  EXPECT_TRUE(Wheel(closed)["canvas_shown"].get<bool>());  // the buttons' layer goes a little later
  EXPECT_FALSE(Wheel(Dump("later.json"))["canvas_shown"].get<bool>());
  EXPECT_FALSE(Wheel(Dump("later.json"))["flying"].get<bool>());
  EXPECT_EQ(closed["level"]["car"], open["level"]["car"]);
  const Json later = Dump("later.json");
  EXPECT_EQ(later["icons"].value("HandPointer", ""), "Icon_Hand");  // back with the level
}

TEST_F(FlowScenario, WithoutAVideoReadyTheWheelTakesTheCarAtOnce) {
  Json steps = WinIntoANewLevelType();
  for (Json s : {Wait(0.3), Click("TapToSpinButton"), Wait(3.6), DumpStep("landed.json")}) steps.push_back(s);
  auto r = Run(steps, {{"rewarded_available", false}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json landed = Dump("landed.json");
  EXPECT_FALSE(landed["texts"].contains("ReSpinText"));
  EXPECT_TRUE(Wheel(landed)["flying"].get<bool>() || !Wheel(landed)["open"].get<bool>());
  EXPECT_FALSE(Wheel(landed)["level_hidden"].get<bool>());
}

TEST_F(FlowScenario, ARespinByVideoRebuildsTheLevelAndTheWheelSpinsByItself) {
  Json steps = WinIntoANewLevelType();
  for (Json s : {Wait(0.3), Click("TapToSpinButton"), Wait(3.7), Click("ButtonReSpin"), Wait(0.05),
                 DumpStep("rebuilding.json"), Until("level_ready"), Wait(0.3), DumpStep("reopened.json"), Wait(1.5),
                 DumpStep("autospin.json"), Wait(3.7), DumpStep("landed.json")})
    steps.push_back(s);
  auto r = Run(steps, kVideoReady);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json rebuilding = Dump("rebuilding.json");
  ASSERT_EQ(AdCalls(rebuilding, "show_rewarded").size(), 1u);
  EXPECT_TRUE(rebuilding["texts"].contains("LoadingText"));  // a respin is a new level: behind the overlay
  EXPECT_FALSE(rebuilding["texts"].contains("ReSpinText"));
  // The counters stay: a respin is the same level with a new pick of the car.
  EXPECT_EQ(rebuilding["prefs"]["LevelNumber"], 6);
  Json reopened = Dump("reopened.json");
  EXPECT_TRUE(Wheel(reopened)["open"].get<bool>());
  EXPECT_TRUE(Wheel(reopened)["auto_spin"].get<bool>());
  EXPECT_FALSE(reopened["texts"].contains("TapToSpinText"));
  EXPECT_TRUE(Wheel(Dump("autospin.json"))["spinning"].get<bool>());
  Json landed = Dump("landed.json");
  EXPECT_EQ(Wheel(landed)["spins"], 2);
  EXPECT_EQ(Wheel(landed)["slots"][0], landed["level"]["car"]);
  // The watched video spares the rebuild its interstitial.
  EXPECT_EQ(AdCalls(landed, "show_interstitial").size(), AdCalls(rebuilding, "show_interstitial").size());
}

TEST_F(FlowScenario, RespinsByVideoPickTheCarAgainAndTheWheelShowsEachNewCar) {
  // Level 8 lies inside a collection stage, where the car is a weighted pick among the open ones.
  Json steps = {Json{{"set_prefs", {{"LevelNumber", 7}, {"CurrentlevelType", 0}}}}, Until("level_ready"),
                Call("M_Game.GameComplete"), Until("screen:7", 10), Click("NextLevelButton"), Wait(0.1),
                Until("level_ready"), Wait(0.3), DumpStep("first.json"), Click("TapToSpinButton"), Wait(3.8)};
  for (int i = 0; i < 3; ++i) {
    for (Json s : {Click("ButtonReSpin"), Wait(0.1), Until("level_ready"), Wait(5.5),
                   DumpStep("respin" + std::to_string(i) + ".json")})
      steps.push_back(s);
  }
  auto r = Run(steps, kVideoReady);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string first = Dump("first.json")["level"]["car"];
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    Json d = Dump("respin" + std::to_string(i) + ".json");
    EXPECT_EQ(Wheel(d)["slots"][0], d["level"]["car"]) << i;
    EXPECT_EQ(d["prefs"]["LevelNumber"], 8) << i;
    changed |= d["level"]["car"] != first;
  }
  EXPECT_TRUE(changed) << "three respins all gave " << first;
}

TEST_F(FlowScenario, ARefusedRespinVideoLeavesTheChoiceAsItWas) {
  Json steps = WinIntoANewLevelType();
  for (Json s : {Wait(0.3), Click("TapToSpinButton"), Wait(3.7), Click("ButtonReSpin"), Wait(0.5), DumpStep("d.json")})
    steps.push_back(s);
  auto r = Run(steps, {{"rewarded_available", true}, {"rewarded_result", "closed"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_TRUE(Wheel(d)["open"].get<bool>());
  EXPECT_TRUE(d["texts"].contains("ReSpinText"));
  EXPECT_FALSE(d["texts"].contains("LoadingText"));
  EXPECT_EQ(Wheel(d)["spins"], 1);
}

TEST_F(FlowScenario, BeforeTheFirstCarOpensTheWheelClosesRightAfterOpening) {
  auto r = Run({Until("level_ready"), DumpStep("ready.json"), Wait(1.3), DumpStep("later.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json ready = Dump("ready.json");
  EXPECT_FALSE(Wheel(ready)["open"].get<bool>());
  EXPECT_FALSE(Wheel(ready)["level_hidden"].get<bool>());
  EXPECT_EQ(Wheel(ready)["spins"], 0);
  // The layer is still closing, but it offers no spin of a wheel that is not there.
  EXPECT_TRUE(Wheel(ready)["canvas_shown"].get<bool>());
  EXPECT_FALSE(ready["texts"].contains("TapToSpinText"));
  EXPECT_FALSE(Wheel(Dump("later.json"))["canvas_shown"].get<bool>());
}

TEST_F(FlowScenario, TheBotSpinsTheWheelAndTakesTheNextLevels) {
  auto r = Plimtor("--autoplay --levels 5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int completes = 0;
  for (size_t at = r.output.find("complete"); at != std::string::npos; at = r.output.find("complete", at + 1))
    ++completes;
  // The bot may lose one level to a press on the way and play it again; past the wheel it goes
  // on with the second car.
  EXPECT_GE(completes, 4) << r.output;
  EXPECT_NE(r.output.find("Car_01 complete"), std::string::npos) << r.output;
}

TEST_F(FlowScenario, TheFlatTwinLocksUnopenedCardsHopsAndLandsOnTheCarsCard) {
  auto r = Run({{{"set_prefs", {{"LevelNumber", 5}, {"CurrentlevelType", 0}}}}, Until("level_ready"), Wait(1.0),
                Call("M_WheelOfFortune.OpenAndSpinUI"), Wait(0.7), DumpStep("open.json"), Click("TapToSpinButtonUI"),
                Wait(2.3), DumpStep("landed.json"), Click("ButtonNoThanksUI"), Wait(0.1), DumpStep("closed.json")},
               kVideoReady);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json open = Wheel(Dump("open.json"));
  // Level 5 is past the first opening: the cards up to the first car not yet open show, the
  // rest are locked.
  const int active = open["active_ui_index"];
  ASSERT_GE(active, 1);
  ASSERT_EQ(open["cards"].size(), 12u);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(open["cards"][k]["locked"], k > active) << k;
    EXPECT_FALSE(open["cards"][k]["highlight"].get<bool>()) << k;
  }
  Json landedDump = Dump("landed.json");
  Json landed = Wheel(landedDump);
  EXPECT_EQ(landed["spins"], 1);
  // Car_00 is card 0, and only its highlight is on.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(landed["cards"][k]["highlight"], k == 0) << k;
  EXPECT_TRUE(landedDump["texts"].contains("ReSpinTextUI"));
  EXPECT_FALSE(landedDump["texts"].contains("ReSpinText"));  // the 3-D wheel's buttons stay hidden
  EXPECT_FALSE(Wheel(Dump("closed.json"))["open"].get<bool>());
}

TEST_F(FlowScenario, TheWheelMutesTheGameWhileOpenOnlyWhenSoundIsOn) {
  for (int sound : {1, 0}) {
    Json steps = WinIntoANewLevelType();
    steps.insert(steps.begin(), Json{{"set_prefs", {{"AUDIO", sound}}}});
    for (Json s : {Wait(0.3), DumpStep("open.json"), Click("TapToSpinButton"), Wait(3.7), Until("wheel_closed", 5),
                   DumpStep("closed.json")})
      steps.push_back(s);
    fs::remove_all(Path("data"));
    auto r = Run(steps, {{"rewarded_available", false}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const double before = Dump("open.json")["audio"]["master_volume"];
    const double after = Dump("closed.json")["audio"]["master_volume"];
    if (sound) {
      EXPECT_EQ(before, 0.0);
      EXPECT_EQ(after, 1.0);
    } else {
      // The switch keeps the game silent; the wheel neither mutes nor restores anything.
      EXPECT_EQ(before, after) << "sound off";
    }
  }
}
