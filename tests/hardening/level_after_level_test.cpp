// Level after level, what outlives a level stays the same size: the bot plays a dozen levels in
// one process while the script samples the state, and the objects outside the level in play
// (managers, screens, and anything a level leaves behind by mistake) do not pile up.
#include <algorithm>

#include "hardening_fixture.h"

namespace hardening {
namespace {

class LevelAfterLevel : public HardeningTest {};

TEST_F(LevelAfterLevel, ObjectsOutsideTheLevelDoNotGrowWithLevelsPlayed) {
  // About 25 game seconds a level; samples every 4 s over the whole run.
  constexpr int kLevels = 12;
  constexpr int kSamples = 70;
  Json steps = Json::array();
  for (int i = 0; i < kSamples; ++i) {
    steps.push_back({{"wait", 4}});
    steps.push_back({{"dump", Path("d" + std::to_string(i) + ".json")}});
  }
  WriteScript("sample.json", steps);
  auto r = Run("--autoplay --levels " + std::to_string(kLevels) + " --script " + Path("sample.json"), 120);
  ASSERT_NE(r.exitCode, -1) << r.output;

  // Words, coins and sparks that come and go sit outside the level for a moment: the fewest kept
  // objects of the first levels against the fewest of the last ones.
  std::vector<int> kept;
  for (int i = 0; i < kSamples; ++i) {
    std::ifstream in(Path("d" + std::to_string(i) + ".json"));
    if (!in) break;
    Json d = Json::parse(in);
    if (d["memory"].is_object() && d["level"].is_object()) kept.push_back(d["memory"]["kept_objects"].get<int>());
  }
  ASSERT_GE(kept.size(), 40u) << "the run ended early:\n" << r.output;
  const size_t third = kept.size() / 3;
  const int early = *std::min_element(kept.begin(), kept.begin() + third);
  const int late = *std::min_element(kept.end() - third, kept.end());
  EXPECT_LE(late, early + 2) << "objects kept between levels grew from " << early << " to " << late;
}

}  // namespace
}  // namespace hardening
