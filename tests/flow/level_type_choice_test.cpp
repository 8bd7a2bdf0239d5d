#include "flow/level_type_choice.h"

#include <gtest/gtest.h>

namespace {
// Cars 1 .. 13 open at these levels; O[14] only sizes a video bonus.
const std::vector<int> kOrder{3, 6, 10, 14, 18, 22, 26, 30, 35, 40, 45, 50, 55, 60, 70};

LevelTypeChoiceInput Input(int level, int stored = 0) {
  LevelTypeChoiceInput in;
  in.levelNumber = level;
  in.openingOrder = kOrder;
  in.carCount = 22;
  in.nonSaleCarsCount = 13;
  in.storedType = stored;
  // A pick that tells the stage it was asked for.
  in.pickForStage = [](int stage) { return 100 + stage; };
  return in;
}
}  // namespace

TEST(LevelTypeChoice, TableOfLevelNumbers) {
  struct Case {
    int level;
    int expected;
  };
  const Case cases[] = {
      {0, 0},     // fresh record: the first car
      {2, 0},     // below the first opening
      {3, 1},     // the level at which car 1 opens is played with it
      {4, 101},   // stage 1: O[0] <= 4 < O[1]
      {6, 2},     // car 2 opens
      {11, 103},  // O[2] <= 11 < O[3]
      {49, 111},  // O[10] <= 49 < O[11]
      {50, 12},   // O[11]: stage search ends; the opening rule still applies
      {51, 112},  // beyond O[11]: the last stage
      {55, 13},   // car 13 opens at O[12]
      {60, 14},   // O[13]: the "coming soon" car
      {500, 112},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseLevelType(Input(c.level)), c.expected) << "level " << c.level;
}

TEST(LevelTypeChoice, WithoutCollectionDataTheStoredTypeStaysOrTheFirstCarIsUsed) {
  LevelTypeChoiceInput in = Input(7, 4);
  in.openingOrder.clear();
  EXPECT_EQ(ChooseLevelType(in), 4);
  in.storedType = -1;
  EXPECT_EQ(ChooseLevelType(in), 0);
}

TEST(LevelTypeChoice, WithoutAPickTheFirstCarIsUsed) {
  LevelTypeChoiceInput in = Input(4, 5);
  in.pickForStage = nullptr;
  EXPECT_EQ(ChooseLevelType(in), 0);
}
