// The end road's barriers wait whole for the car: nothing built with the level (its edge rails,
// its spectators) breaks one, so no payout is owed and no "Nx" count shows before the car comes.
#include "../flow/flow_fixture.h"

using flowtest::FlowScenario;
using flowtest::Json;

TEST_F(FlowScenario, ABuiltLevelOwesNoBarrierPayoutBeforeTheCarArrives) {
  for (int levelType : {0, 1, 5, 12, 21}) {
    SCOPED_TRACE("level type " + std::to_string(levelType));
    auto r = Run({{{"set_prefs", {{"CurrentlevelType", levelType}}}}, Until("level_ready"), Wait(1), DumpStep("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Json coins = Dump("d.json")["economy"]["coins"];
    EXPECT_EQ(coins["best_barrier_number"], -1);
    EXPECT_EQ(coins["barrier_payout_owed"], 0);
    EXPECT_EQ(Dump("d.json")["texts"].value("CollectCoinText", ""), "");
  }
}
