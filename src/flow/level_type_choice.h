#pragma once
// Which car (level type) the player drives next, from the number of completed levels and the
// level numbers at which the cars of the collection open.
#include <functional>
#include <vector>

struct LevelTypeChoiceInput {
  int levelNumber = 0;                 // L: completed regular levels
  std::vector<int> openingOrder;       // O: ascending level numbers at which cars open
  int carCount = 0;                    // n: entries of the car table
  int nonSaleCarsCount = 13;
  int storedType = -1;                 // the type in force now
  // The weighted pick among the cars allowed at a stage.
  std::function<int(int stage)> pickForStage;
};

// The new type. Early levels play car 0; then a weighted pick for the stage the level number is
// in; the level at which a car opens is always played with that car. An empty opening order
// (no collection data) keeps the stored type, or gives car 0 when none was chosen yet.
int ChooseLevelType(const LevelTypeChoiceInput& in);
