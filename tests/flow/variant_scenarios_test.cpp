// Variant assignment from the advertising service's cohort, and its persistence.
#include "flow_fixture.h"

using namespace flowtest;

// Plays whole runs of the game with scripted steps and a given advertising cohort, then reads the
// stored variant from the dumps. Where a test calls Run twice, the second run starts from the
// record the first one left. That is how the tests tell a variant that was kept from one that was
// never stored.
TEST_F(FlowScenario, CohortAmongTheRunningTestsIsAssignedAndKept) {
  auto first = Run({Until("level_ready"), DumpStep("a.json")},
                   {{"cohort", "CarUpgrade"}, {"running_tests", {"Shop", "CarUpgrade"}}});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(Dump("a.json")["prefs"]["UserAB"], 17);

  // The next start keeps the stored variant and asks the service nothing.
  auto second = Run({Until("level_ready"), DumpStep("b.json")}, {{"cohort", "Shop"}, {"running_tests", {"Shop"}}});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  Json b = Dump("b.json");
  EXPECT_EQ(b["prefs"]["UserAB"], 17);
  EXPECT_TRUE(AdCalls(b, "get_cohort").empty());
  // The interstitial conditions are still sent once, since they do not depend on the cohort being
  // asked for.
  EXPECT_EQ(AdCalls(b, "set_interstitial_conditions").size(), 1u);
}

// The cohort is Shop while only CarUpgrade is running, so the UserAB key is not written. With no
// key stored, the next start asks again and, now that Shop is running, stores 16.
TEST_F(FlowScenario, CohortOutsideTheRunningTestsStoresNothingAndIsAskedAgain) {
  auto first = Run({Until("level_ready"), DumpStep("a.json")}, {{"cohort", "Shop"}, {"running_tests", {"CarUpgrade"}}});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  Json a = Dump("a.json");
  EXPECT_FALSE(a["prefs"].contains("UserAB"));
  EXPECT_EQ(AdCalls(a, "set_interstitial_conditions").size(), 1u);

  auto second = Run({Until("level_ready"), DumpStep("b.json")}, {{"cohort", "Shop"}, {"running_tests", {"Shop"}}});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  Json b = Dump("b.json");
  EXPECT_EQ(AdCalls(b, "get_cohort").size(), 1u);
  EXPECT_EQ(b["prefs"]["UserAB"], 16);
}

// A stored 0 differs from a missing key: the assignment took place, so the value is Control and
// not unassigned.
TEST_F(FlowScenario, UnknownCohortNameInARunningTestGivesControl) {
  auto r = Run({Until("level_ready"), DumpStep("a.json")}, {{"cohort", "Mystery"}, {"running_tests", {"Mystery"}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Dump("a.json")["prefs"]["UserAB"], 0);
}

TEST_F(FlowScenario, MissingTestListLeavesTheVariantUnassigned) {
  // A null list is treated like a list without the cohort: the level still gets ready and no key
  // is written.
  auto r = Run({Until("level_ready"), DumpStep("a.json")}, {{"cohort", "Shop"}, {"running_tests", nullptr}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Dump("a.json")["prefs"].contains("UserAB"));
}

TEST_F(FlowScenario, ResetWipesTheRecordAndStartsOverFromTheBootScene) {
  // The completed level and the 500 coins give the reset something to wipe. Without them the zeros
  // below would also hold for a record that was never touched.
  auto r = Run({Until("level_ready"), Call("M_Game.GameComplete"), Until("screen:7"),
                {{"set_prefs", {{"TotalCoin", 500}}}}, Call("ResetButton.ResetScene"), Wait(0.5),
                Until("level_ready"), DumpStep("d.json")},
               {{"cohort", "Shop"}, {"running_tests", {"Shop"}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  EXPECT_EQ(d["prefs"]["LevelNumber"], 0);
  EXPECT_EQ(d["prefs"]["TotalCoin"], 0);  // the wallet stores the key again when it starts
  // An absent key passes, so the name must be spelled exactly as the record stores it for this
  // check to mean anything.
  EXPECT_FALSE(d["prefs"].contains("LevelTeypeNumber_0"));
  EXPECT_EQ(d["prefs"]["UserAB"], 16);  // assigned anew after the wipe
  EXPECT_EQ(d["level"]["template"], "levels/Car_00_Level_0");
  EXPECT_EQ(d["screens"], Json::array({4, 6, 14, 13, 18}));
}

TEST_F(FlowScenario, DebugVariantChangeStoresTheClampedChoiceAndSkipsAssignment) {
  auto r = Run({Until("level_ready"), Call("M_AB.ChangeAB", {40}), Wait(0.5), Until("level_ready"),
                DumpStep("d.json")},
               {{"cohort", "Shop"}, {"running_tests", {"Shop"}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = Dump("d.json");
  // 40 lies past the end of the variants and is clamped to 18, the last of the nineteen.
  EXPECT_EQ(d["prefs"]["Debug_AB"], 18);
  // The scene's M_AB is not in debug mode, so the variant is assigned from the cohort again.
  EXPECT_EQ(d["prefs"]["UserAB"], 16);
}
