// Every handler the scenes bind to a control, and every operation scripts rely on, is registered.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/handlers.h"

namespace {
// Compares handler names with the registry, so that a control or script naming an unregistered one
// fails here and not in play. CollectHandlers walks the scene's JSON tree depth first, adding the
// names found under four event keys of each component before it descends into the children. The
// tests register nothing themselves, so the names must come from the code linked in.
void CollectHandlers(const nlohmann::json& node, std::vector<std::string>& out) {
  if (auto it = node.find("components"); it != node.end()) {
    for (const auto& c : *it) {
      for (const char* key : {"onClick", "onPointerDown", "onPointerUp", "onValueChanged"}) {
        // An event that is missing or not an array is skipped, but an array entry that is not a
        // string makes get throw.
        if (auto h = c.find(key); h != c.end() && h->is_array()) {
          for (const auto& name : *h) out.push_back(name.get<std::string>());
        }
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    for (const auto& child : *it) CollectHandlers(child, out);
  }
}
}  // namespace

TEST(SceneBindings, EveryHandlerBoundInTheGameSceneExists) {
  std::ifstream in(std::string(PLIMTOR_CONTENT_DIR) + "/scenes/Game.json");
  ASSERT_TRUE(in.good());
  std::vector<std::string> handlers;
  CollectHandlers(nlohmann::json::parse(in), handlers);
  // Guards against an empty pass: if the walk found no names, the loop below would check nothing.
  // A name bound twice counts twice.
  EXPECT_GE(handlers.size(), 10u);
  for (const auto& name : handlers) EXPECT_TRUE(plat::HandlerRegistry::Has(name)) << name;
}

TEST(SceneBindings, TheFlowOperationsAreRegistered) {
  // This list is kept by hand, so renaming an operation means changing its name here as well.
  const char* names[] = {
      "M_Game.GameStart", "M_Game.GameRetry", "M_Game.GameNextLevel", "M_Game.SkipLevel", "M_Game.Continue",
      "M_Game.ContinueRewardedWatched", "M_Game.ContinueSelectedRoadIndexSelect", "M_Game.GoToMainMenu",
      "M_Game.GameFail", "M_Game.GameComplete", "M_Game.BonusLevelEnding", "M_Game.HandPointerDown",
      "M_Game.HandClose", "M_Menu.ChooseScene", "M_Menu.ChooseSceneMultiple", "M_Menu.GoToBackScene",
      "M_Menu.GoToPreviousScene", "M_Menu.RateButtonClick", "M_Menu.SendMailClick", "M_Level.CreateLevel",
      "M_Level.LevelNumberChange", "M_Level.CurrentlevelTypeChange", "M_Level.DestroyAllLevelItem",
      "M_Level.LevelArrayRefresh", "M_AB.ChangeAB", "M_AB.DebugNextLevel", "ResetButton.ResetScene",
      "M_Loading.On", "M_Loading.Off", "M_Loading.OffIE", "M_Loading.SetPercent", "M_Analytics.LevelBegin",
      "M_Analytics.LevelComplete", "M_Analytics.LevelFail"};
  for (const char* name : names) EXPECT_TRUE(plat::HandlerRegistry::Has(name)) << name;
}
