/*
 * Checks the arithmetic behind the collection bar without an engine or a store. An ascending table
 * of opening levels and a level number give the silhouette and the stretch its bar fills. The same
 * table is checked for being usable, and a separate weighted pick takes its random source as a
 * function, so a fixed seed makes it repeatable.
 */
#include "economy/collection_progress.h"

#include <gtest/gtest.h>

#include <random>

namespace {
const std::vector<int> kOrder = {5, 12, 20, 30, 40, 45};
}  // namespace

TEST(CollectionProgressTest, TheLevelNumberPicksTheSilhouetteAndItsStep) {
  // Level 16 lies between 12 and 20, a span of 8, so its bar runs from 3/8 to 4/8. Past 30 the
  // fraction is scaled by 0.66: level 31 ends at 1/10 * 0.66 = 0.066.
  struct Case {
    int level;
    float shown;
    int silhouette;
    float begin, end;
    bool comingSoon;
  } cases[] = {
      {3, 0, 0, 0.4f, 0.6f, false},
      {5, 0, 0, 0.8f, 1.0f, false},
      {16, 0, 2, 0.375f, 0.5f, false},
      {16, 0.45f, 2, 0.45f, 0.5f, false},  // progress bought with a video is not shown going back
      {31, 0, 4, 0, 0.066f, true},
      {40, 0, 4, 0.594f, 0.66f, true},
  };
  for (const Case& c : cases) {
    SiluetProgress p = ComputeSiluetProgress(kOrder, c.level, c.shown, 0.8f);
    EXPECT_EQ(p.silhouette, c.silhouette) << c.level;
    EXPECT_NEAR(p.beginFill, c.begin, 1e-4) << c.level;
    EXPECT_NEAR(p.endFill, c.end, 1e-4) << c.level;
    EXPECT_EQ(p.comingSoon, c.comingSoon) << c.level;
  }
  // Past 40 the bar starts at 0.66 and ends at the last argument; the 0.9 already shown does not
  // move the start.
  SiluetProgress past = ComputeSiluetProgress(kOrder, 41, 0.9f, 0.77f);
  EXPECT_EQ(past.silhouette, 4);
  EXPECT_FLOAT_EQ(past.beginFill, 0.66f);
  EXPECT_FLOAT_EQ(past.endFill, 0.77f);
  EXPECT_FLOAT_EQ(past.k, 45);
}

TEST(CollectionProgressTest, SpansAndLabelsRoundHalvesToEven) {
  EXPECT_EQ(LevelSpan(kOrder, 3), 5);
  EXPECT_EQ(LevelSpan(kOrder, 16), 8);
  EXPECT_EQ(LevelSpan(kOrder, 41), 45);
  // 62.5 goes down to 62, 63.5 up to 64.
  EXPECT_EQ(PercentOf(0.625f), 62);
  EXPECT_EQ(PercentOf(0.635f), 64);
  EXPECT_EQ(PercentLabel(0.6f, "unlocked!"), "%60 unlocked!");
}

TEST(CollectionProgressTest, UnusableTablesAreNamed) {
  EXPECT_EQ(OpeningOrderProblem(kOrder), "");
  EXPECT_NE(OpeningOrderProblem({5, 12}), "");
  EXPECT_NE(OpeningOrderProblem({5, 5, 12}), "");
  EXPECT_NE(OpeningOrderProblem({0, 5, 12}), "");
}

TEST(CollectionProgressTest, WeightedPickNeverGivesAZeroWeightCar) {
  std::mt19937 rng(3);
  auto below = [&](int n) { return int(rng() % unsigned(n)); };
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 4000; ++i) ++counts[PickByWeight({0, 3, 1}, below)];
  EXPECT_EQ(counts[0], 0);
  // Weights 3 and 1 give 3/4; at 4000 draws 0.03 is more than four standard deviations.
  EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.03);
  EXPECT_EQ(PickByWeight({0, 0}, below), 0);
  // A negative weight counts as zero, which leaves index 2 as the one choice.
  EXPECT_EQ(PickByWeight({-5, 0, 2}, below), 2);
}
