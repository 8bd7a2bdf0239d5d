// The main menu's tabs and pages through the game binary: a tab sends the view to its group's
// first page, a page dot moves within the group, and the marked tab, its clickability and the
// dots that show follow wherever the view comes to rest.
#include "../flow/flow_fixture.h"

namespace {

using flowtest::FlowScenario;
using flowtest::Json;
using flowtest::RunResult;

Json Click(const std::string& name) { return {{"click", name}}; }

// The tabs that are marked, in order, and the names of the dots that show.
std::vector<std::string> Marked(const Json& pages) {
  std::vector<std::string> out;
  for (const auto& t : pages["tabs"]) {
    if (t["on"]) out.push_back(t["name"]);
    EXPECT_EQ(t["clickable"], !t["on"].get<bool>()) << t;
  }
  return out;
}
std::vector<double> DotPlaces(const Json& pages) {
  std::vector<double> out;
  for (const auto& d : pages["dots"]) out.push_back(d["x"]);
  return out;
}

class MenuPagesScenario : public FlowScenario {};

TEST_F(MenuPagesScenario, PagesFollowTheTabsAndTheTabsFollowThePages) {
  RunResult r = Run(Json::array({Until("level_ready"), Call("M_Game.GoToMainMenu"), Wait(0.3), DumpStep("menu.json"),
                                 Click("TabHowTo"), Wait(1), DumpStep("howto.json"), Click("Dot3"), Wait(1),
                                 DumpStep("dot3.json"), Click("TabMore"), Wait(1), DumpStep("more.json"), Click("TabPlay"), Wait(1),
                                 DumpStep("back.json")}));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json menu = Dump("menu.json")["menu_pages"];
  EXPECT_EQ(menu["target_page"], 0);
  EXPECT_EQ(Marked(menu), std::vector<std::string>{"TabPlay"});
  EXPECT_EQ(DotPlaces(menu), std::vector<double>{0});

  // A group of three pages: its dots sit at -40, 0 and 40.
  Json howto = Dump("howto.json")["menu_pages"];
  EXPECT_EQ(howto["target_page"], 1);
  EXPECT_EQ(howto["current_page"], 1);  // the view has come to rest there
  EXPECT_EQ(Marked(howto), std::vector<std::string>{"TabHowTo"});
  EXPECT_EQ(DotPlaces(howto), (std::vector<double>{-40, 0, 40}));

  Json dot3 = Dump("dot3.json")["menu_pages"];
  EXPECT_EQ(dot3["target_page"], 3);
  EXPECT_EQ(Marked(dot3), std::vector<std::string>{"TabHowTo"});
  // The marked tab takes no click (Marked checks it), so it cannot send the view back to page 1.

  Json more = Dump("more.json")["menu_pages"];
  EXPECT_EQ(more["target_page"], 4);
  EXPECT_EQ(Marked(more), std::vector<std::string>{"TabMore"});
  EXPECT_EQ(more["dots"].size(), 1u);
  EXPECT_TRUE(Dump("more.json")["texts"].contains("RateText"));
  EXPECT_EQ(Dump("back.json")["menu_pages"]["target_page"], 0);
}

}  // namespace
